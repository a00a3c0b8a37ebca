// The host's options, and clear errors for wrong ones.
#include <gtest/gtest.h>

#include "app/host_options.hpp"
#include "localization/languages.hpp"

using app::ParseHostOptions;

// One list carries all the options at once: a value option takes the argument after it, while
// --headless stands alone, so the --screenshot that follows it must still be read as an option.
TEST(HostOptions, ReadsEveryOption) {
    auto o = ParseHostOptions({"--screen", "1080x1920", "--dpi", "420", "--headless", "--screenshot", "x.png", "--frames",
                               "12", "--data-dir", "/tmp/d", "--assets", "a", "--ui-tree", "t.json", "--frame-log",
                               "frames.tsv", "--show-results", "week"});
    // An empty error means the whole list was accepted; otherwise the streamed text shows the
    // parser's reason in the failure.
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    EXPECT_FLOAT_EQ(o.dpi, 420);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.uiTree, "t.json");
    EXPECT_EQ(o.frameLog, "frames.tsv");
    // --show-results has no field of its own here: it becomes a start action that carries its word
    // unchanged.
    EXPECT_EQ(o.start, (std::vector<app::StartAction>{{app::StartAction::Kind::ShowResults, "week"}}));
}

// Unlike --play-stage and --show-results, a repeated --press replaces nothing: each one adds its
// own action.
TEST(HostOptions, PressesAreKeptInTheirOrder) {
    auto o = ParseHostOptions({"--press", "canvas_mainMenu/a", "--press", "canvas_changeProfile/b"});
    EXPECT_TRUE(o.error.empty()) << o.error;
    using Kind = app::StartAction::Kind;
    EXPECT_EQ(o.start,
              (std::vector<app::StartAction>{{Kind::Press, "canvas_mainMenu/a"}, {Kind::Press, "canvas_changeProfile/b"}}));
    // As the last argument, --press has no path to take, which is an error and not an empty press.
    EXPECT_FALSE(ParseHostOptions({"--press"}).error.empty());
}

// What the program does by itself once the menu is up follows the command line's order.
TEST(HostOptions, StartActionsAreKeptInTheOrderGiven) {
    using Kind = app::StartAction::Kind;
    struct Case {
        std::vector<std::string> args;
        std::vector<app::StartAction> start;
    };
    // Only the start list is compared, so the row with stage 0 checks that the press before the
    // refused value is kept, whatever the error says.
    const Case cases[] = {
        {{}, {}},
        {{"--play-stage", "2", "--press", "p"}, {{Kind::PlayStage, "2"}, {Kind::Press, "p"}}},
        {{"--press", "p", "--play-stage", "2"}, {{Kind::Press, "p"}, {Kind::PlayStage, "2"}}},
        {{"--show-results", "week", "--press", "p", "--press", "q"},
         {{Kind::ShowResults, "week"}, {Kind::Press, "p"}, {Kind::Press, "q"}}},
        {{"--press", "p", "--show-results", "day", "--play-stage", "1"},
         {{Kind::Press, "p"}, {Kind::ShowResults, "day"}, {Kind::PlayStage, "1"}}},
        // A repeat keeps the first place and takes the later value.
        {{"--play-stage", "1", "--press", "p", "--play-stage", "3"}, {{Kind::PlayStage, "3"}, {Kind::Press, "p"}}},
        {{"--show-results", "day", "--show-results", "classic"}, {{Kind::ShowResults, "classic"}}},
        // A refused value starts nothing.
        {{"--press", "p", "--play-stage", "0"}, {{Kind::Press, "p"}}},
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments joined in one line name the failing row, since the rows have no names.
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(ParseHostOptions(c.args).start, c.start);
    }
}

// The option takes a D-Bus address, a transport followed by its keys as in unix:path=..., so the
// same path without that prefix is refused.
TEST(HostOptions, BluezBusNamesTheBusOfASimulatedJoypad) {
    EXPECT_EQ(ParseHostOptions({}).bluezBus, "") << "the system bus";
    EXPECT_EQ(ParseHostOptions({"--bluez-bus", "unix:path=/tmp/j/bus"}).bluezBus, "unix:path=/tmp/j/bus");
    EXPECT_FALSE(ParseHostOptions({"--bluez-bus", "/tmp/j/bus"}).error.empty()) << "a path is not an address";
    EXPECT_FALSE(ParseHostOptions({"--bluez-bus"}).error.empty());
}

// The rows cover missing values, malformed ones and ones out of range. The nan and inf spellings
// matter because the standard number parsers accept them, and every ordered comparison with NaN is
// false, so a test for "too small or too large" alone would let it through.
TEST(HostOptions, WrongValuesAreReported) {
    for (auto args : std::vector<std::vector<std::string>>{{"--screen", "1080"},
                                                           {"--screen", "0x0"},
                                                           {"--dpi", "abc"},
                                                           {"--dpi", "0"},
                                                           {"--dpi", "nan"},
                                                           {"--dpi", "NaN"},
                                                           {"--dpi", "inf"},
                                                           {"--dpi", "-inf"},
                                                           {"--frames"},
                                                           {"--frame-log"},
                                                           {"--bogus"},
                                                           {"--show-results", "year"}}) {
        // A row such as {"--frames"} has no second argument, so the size is checked before args[1]
        // is read.
        EXPECT_FALSE(ParseHostOptions(args).error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

// --language takes the code of a language row, exactly, and the error names the codes.
TEST(HostOptions, LanguageTakesTheCodeOfALanguageRow) {
    for (const char* code : {"english", "thai"}) EXPECT_EQ(ParseHostOptions({"--language", code}).language, code);
    // "extra" must be tried here, before its row is added below; after that the same code is
    // accepted.
    for (const char* code : {"Thai", "en", "", "extra"})
        EXPECT_EQ(ParseHostOptions({"--language", code}).error, "--language takes english or thai") << code;
    // A copy of the English row with another code: only the code matters to the parser's answer.
    localization::Language extra = localization::kEnglish;
    extra.code = "extra";
    // Declared after the language it is given, so it is destroyed before it.
    localization::ScopedLanguage row(extra);
    EXPECT_TRUE(ParseHostOptions({"--language", "extra"}).error.empty());
    // The list in the message follows the rows: two codes read "english or thai", three read
    // "english, thai or extra".
    EXPECT_EQ(ParseHostOptions({"--language", "xx"}).error, "--language takes english, thai or extra");
    EXPECT_NE(app::HostUsage().find("--language L       choose english, thai or extra at the first start\n"),
              std::string::npos);
}

// The limit is inclusive and holds for each side alone: 8192x8192 passes, while one pixel more in
// either the width or the height is refused.
TEST(HostOptions, EachSideOfTheScreenIsAtMost8192) {
    struct Case {
        const char* screen;
        bool accepted;
    };
    for (const Case& c :
         {Case{"8192x8192", true}, Case{"8193x1080", false}, Case{"1080x8193", false}, Case{"16384x16384", false}}) {
        const auto o = ParseHostOptions({"--screen", c.screen});
        EXPECT_EQ(o.error.empty(), c.accepted) << c.screen << ": " << o.error;
        if (!c.accepted) {
            // The message repeats the size as it was typed, so for 1080x8193 it begins "--screen
            // 1080x8193 is too large".
            EXPECT_EQ(o.error, std::string("--screen ") + c.screen + " is too large: each side is at most 8192 pixels");
        }
    }
}
