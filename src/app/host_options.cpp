// Parses --screen WxH, --dpi D, --fullscreen, --headless, --screenshot F, --frames N, ...
#include "app/host_options.hpp"

#include <charconv>
#include <cmath>

#include "localization/languages.hpp"

namespace app {

namespace {
// The whole string must be the number. "12px" is refused because reading stops before the end, and
// empty text, a leading space or plus sign and an out-of-range value fail as well. Do not use out
// after a false result: "12px" has already stored 12 in it.
template <class T>
bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string HostUsage() {
    // The language codes are asked for at run time, from the same function the --language error
    // uses, so the help and the error name the same codes.
    return std::string(
               "usage: facematch [options]\n"
               "  --screen WxH       size the screen reports, in pixels (emulates a phone or tablet)\n"
               "  --dpi D            density the screen reports\n"
               "  --fullscreen       fill the display\n"
               "  --headless         no window on the display, no sound device (for CI)\n"
               "  --screenshot FILE  write a PNG of the window after --frames frames, then quit\n"
               "  --frames N         frames before the screenshot, once loading is over (default 30)\n"
               "  --data-dir DIR     where the save file and settings live (or FACEMATCH_DATA_DIR)\n"
               "  --assets DIR       the asset folder (found beside the program by default)\n"
               "  --ui-tree FILE     keep FILE up to date with the shown elements, as JSON\n"
               "  --frame-log FILE   write one line per frame: its number, start and duration in ms\n"
               "  --language L       choose ") +
           localization::LanguageCodesText() + " at the first start\n" +
           std::string(
               "  --play-stage N     start a game on stage N once the menu is up (demos, screenshots)\n"
               "  --press PATH       press the control at PATH once it is shown; repeat for more (screenshots)\n"
               "  --bluez-bus ADDR   reach BlueZ on this D-Bus address instead of the system bus\n"
               "                     (the bus that tools/facematch-joypad-sim prints)\n"
               "  --show-results V   open My results once the menu is up, in view V: day, week, month or classic\n"
               "                     (--play-stage, --press and --show-results happen in the order given)\n");
}

// Reads the arguments from left to right and stops at the first error, so the result then holds
// just what came before it. Callers look at help and error before using the rest. main tests help
// first: "--help --bogus" prints the usage, while "--bogus --help" ends with the error.
HostOptions ParseHostOptions(const std::vector<std::string>& args) {
    HostOptions o;
    // Steps i onto the value, so that the loop does not read it as an option next. The value is
    // taken as it stands, even if it starts with dashes: "--screenshot --headless" names a file
    // "--headless". With nothing left it sets the error and returns null, and the caller breaks
    // out of the loop.
    auto need = [&](size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            o.error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Where a --play-stage or --show-results already stands, a repeat takes over its value.
    auto startOnce = [&](StartAction::Kind kind, const std::string& value) {
        // For "--play-stage 2 --press a --play-stage 5" the list ends up as stage 5, then the
        // press: the later value moves into the earlier place.
        for (StartAction& a : o.start)
            if (a.kind == kind) {
                a.value = value;
                return;
            }
        o.start.push_back({kind, value});
    };
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--screen") {
            if (!(v = need(i, a))) break;
            // Splits at the first lower-case x: "1080x1920" gives 1080 and 1920. A second x stays
            // in the height part, where Number refuses it. The missing x is tested first, so the
            // substrings are taken only with a real position.
            size_t x = v->find('x');
            if (x == std::string::npos || !Number(v->substr(0, x), o.screenWidth) ||
                !Number(v->substr(x + 1), o.screenHeight) || o.screenWidth < 64 || o.screenHeight < 64)
                o.error = "--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920";
            else if (o.screenWidth > kMaxScreenSide || o.screenHeight > kMaxScreenSide)
                // Each frame is drawn at this size: 16384 x 16384 would take gigabytes.
                o.error = "--screen " + *v + " is too large: each side is at most " + std::to_string(kMaxScreenSide) +
                          " pixels";
        } else if (a == "--dpi") {
            if (!(v = need(i, a))) break;
            // from_chars also reads "nan" as a floating-point number, and a NaN is neither below
            // 20 nor above 2000. The isfinite test is what turns it away.
            if (!Number(*v, o.dpi) || !std::isfinite(o.dpi) || o.dpi < 20 || o.dpi > 2000)
                o.error = "--dpi takes a density from 20 to 2000";
        } else if (a == "--frames") {
            if (!(v = need(i, a))) break;
            if (!Number(*v, o.frames) || o.frames < 1) o.error = "--frames takes a whole number of at least 1";
        } else if (a == "--screenshot") {
            if (!(v = need(i, a))) break;
            o.screenshot = *v;
        } else if (a == "--data-dir") {
            if (!(v = need(i, a))) break;
            o.dataDir = *v;
        } else if (a == "--assets") {
            if (!(v = need(i, a))) break;
            o.assets = *v;
        } else if (a == "--ui-tree") {
            if (!(v = need(i, a))) break;
            o.uiTree = *v;
        } else if (a == "--frame-log") {
            if (!(v = need(i, a))) break;
            o.frameLog = *v;
        } else if (a == "--play-stage") {
            if (!(v = need(i, a))) break;
            // The number is parsed here only to check it. The action keeps the text, and
            // ChainStartHooks parses it again. No upper limit is tested here.
            int stage = 0;
            if (!Number(*v, stage) || stage < 1)
                o.error = "--play-stage takes a stage number from 1";
            else
                startOnce(StartAction::Kind::PlayStage, *v);
        } else if (a == "--press") {
            if (!(v = need(i, a))) break;
            o.start.push_back({StartAction::Kind::Press, *v});
        } else if (a == "--bluez-bus") {
            if (!(v = need(i, a))) break;
            o.bluezBus = *v;
            // A D-Bus address starts with a transport name and a colon. Only the colon is looked
            // for; the rest of the address is not checked here.
            if (o.bluezBus.find(':') == std::string::npos)
                o.error = "--bluez-bus takes a D-Bus address, e.g. unix:path=/tmp/joypad/bus";
        } else if (a == "--show-results") {
            if (!(v = need(i, a))) break;
            // ShowResultsHook relies on this check: it takes a view that is not classic, day or
            // week as month, so a new view name needs a change in both places.
            if (*v != "day" && *v != "week" && *v != "month" && *v != "classic")
                o.error = "--show-results takes day, week, month or classic";
            else
                startOnce(StartAction::Kind::ShowResults, *v);
        } else if (a == "--language") {
            if (!(v = need(i, a))) break;
            o.language = *v;
            // main stores this choice only while the settings hold no language yet, so a language
            // chosen earlier wins over the option.
            if (!localization::FindLanguage(o.language)) o.error = "--language takes " + localization::LanguageCodesText();
        } else {
            // A word without dashes also ends here, such as a second value after an option that
            // takes one.
            o.error = "unknown option " + a;
        }
    }
    return o;
}

}  // namespace app
