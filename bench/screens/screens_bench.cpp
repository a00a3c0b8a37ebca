// The profile chooser with 100 to 10,000 profiles and My results with 5,000 to 50,000 games,
// drawn by the software renderer at 1280 x 720: how long opening, a keystroke of the search and
// a frame of a page drag take, the longest frame after opening, a quiet frame, and memory.
// Prints numbers (medians); never fails on a time.
//     bench_screens chooser N     bench_screens results N
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "culture/date_time.hpp"
#include "engine/dropdown.hpp"
#include "engine/input_field.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "scenes/screens.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy, so sorting leaves the caller's samples in their order. An even count gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Goes through the status text word by word until the resident size, which Linux gives in kB:
// 51200 becomes 50. Without that entry, as where the file doesn't exist, the result is 0.
double RssMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0;
}

// Owns the headless host and keeps a plain pointer to the screen under test, which lives in the
// host's scene. The registered scene builder holds this object's address, so the object must stay
// where it was made.
struct Host {
    // A screen's builder; what it hands back has the screen itself first.
    template <class Builder>
    explicit Host(Builder build) {
        platform::SdlHostConfig o;
        o.headless = true;
        o.screenWidth = 1280;
        o.screenHeight = 720;
        o.dataDir = std::filesystem::temp_directory_path() / "facematch-bench-screens";
        host = std::make_unique<platform::SdlHost>(o);
        std::string error;
        // A failed start ends the process here, so the code after it can rely on a working host
        // and a screen.
        if (!host->Init(error)) {
            std::fprintf(stderr, "bench_screens: %s\n", error.c_str());
            std::exit(1);
        }
        // The builder runs when the scene is built and sets the screen member on the way; the
        // MainScreens value lasts only for that call.
        host->GetEngine().Scenes().Register("bench", {nullptr, [this, build](engine::Element& r) {
                                                          scenes::MainScreens s;
                                                          screen = build(r, s).screen;
                                                      }});
        host->GetEngine().Scenes().LoadScene("bench");
        // The scene has to be built by the end of this step, since the next line uses the screen
        // pointer.
        host->GetEngine().Frame(0);
        // Hidden and drawn once, so that each measurement can begin from a closed screen.
        screen->SetActive(false);
        Frame();
    }
    // One frame as the game runs it: the engine's step and the software renderer's drawing.
    double Frame() {
        auto t0 = Clock::now();
        host->GetEngine().Frame(1.0f / 60.0f);
        host->Renderer().Draw(host->GetEngine());
        return Ms(Clock::now() - t0);
    }
    std::unique_ptr<platform::SdlHost> host;
    engine::Element* screen = nullptr;
};

int Chooser(int n) {
    Host h(scenes::BuildChangeProfileScreen);  // first: the store's default player is a setting
    profiles::DataController::ResetForTests();
    const char* avatars[] = {"bear", "cat", "dog", "owl"};
    for (int i = 1; i <= n + 1; ++i) {
        char name[32];
        // 7919 shares no factor with 100000, so the numbers are all different for up to 100,000
        // profiles and come out of order: 07919, 15838, 23757. Search and any sorting thus get
        // mixed input.
        std::snprintf(name, sizeof name, "Player %05d", (i * 7919) % 100000);
        profiles::DataController::list_data.Add(i, std::make_unique<profiles::PlayerData>(name, avatars[i % 4]));
    }
    profiles::DataController::SetDefaultUser(n + 1);
    // Taken once the profiles are in memory, so the growth printed later leaves out the store's
    // own data.
    const double rss0 = RssMb();
    std::vector<double> opens, keys, drags;
    for (int run = 0; run < 5; ++run) {
        // Closing and its frame stay outside the timing; only activating the screen and the first
        // frame after it are counted.
        h.screen->SetActive(false);
        h.Frame();
        auto t0 = Clock::now();
        h.screen->SetActive(true);
        h.Frame();
        opens.push_back(Ms(Clock::now() - t0));
    }
    const double rss = RssMb();
    auto* field = h.screen->FindDescendant("txt_search")->GetComponent<engine::InputField>();
    // Types the search text one character at a time and takes it away again, so both narrowing and
    // widening are timed. Two rounds of 18 texts give 36 samples.
    const char* texts[] = {"P",        "Pl",      "Pla",    "Play",  "Playe", "Player", "Player ", "Player 0", "Player 01",
                           "Player 0", "Player ", "Player", "Playe", "Play",  "Pla",    "Pl",      "P",        ""};
    for (int round = 0; round < 2; ++round)
        for (const char* t : texts) {
            auto t0 = Clock::now();
            field->SetText(t);
            h.Frame();
            keys.push_back(Ms(Clock::now() - t0));
        }
    auto* paging = h.screen->FindDescendant("scrollView")->GetComponent<profiles::ScrollRect_paging>();
    engine::PointerEvent e{{900, 400}, {900, 400}, {}};
    // Forty moves of 8 pixels take the pointer from x = 900 to 580. The position and the delta are
    // changed together so that the event agrees with itself.
    for (int frame = 0; frame < 40; ++frame) {
        e.position.x -= 8;
        e.delta = {-8, 0};
        auto t0 = Clock::now();
        paging->OnDrag(e);
        h.Frame();
        drags.push_back(Ms(Clock::now() - t0));
    }
    // Ends the drag only after the last timed frame, so the release is not among the samples.
    paging->OnEndDrag(e);
    std::printf(
        "chooser_profiles %d\nchooser_open_ms %.2f\nchooser_keystroke_ms %.2f\nchooser_drag_frame_ms %.2f\n"
        "chooser_rss_mb %.1f\nchooser_rss_growth_mb %.1f\n",
        n, Median(opens), Median(keys), Median(drags), rss, rss - rss0);
    return 0;
}

int Results(int n) {
    Host h(scenes::BuildGraphScreen);
    profiles::DataController::ResetForTests();
    auto player = std::make_unique<profiles::PlayerData>("Somsri", "owl");
    // The first game is at 9:00 on 1 January. Games 0, 1 and 2 fall at 9:00, 12:00 and 15:00, and
    // the 40 hours after game 2 put game 3 at 7:00 on 3 January. The first gap of 20 days follows
    // game 194, the first number that leaves 2 on division by 3 and is also a multiple of 97.
    auto when = *culture::MakeDateTime(1990, 1, 1, 9);
    for (int i = 0; i < n; ++i) {
        // Runs through 0 to 10, so right and wrong answers add up to the 10 rounds of the lists
        // below: game 2 has 14 % 11 = 3 right and 7 wrong.
        const int correct = (i * 7) % 11;
        const std::string face = "face_" + std::to_string(1 + i % 6) + "_01";
        player->list_records->emplace_back(culture::FormatDateTime(when), face, correct, 10 - correct,
                                           std::vector<float>(10, 1.0f), std::vector<bool>(10, true),
                                           std::vector<std::string>(10, face));
        // One to three games a day, and now and then a few weeks without.
        when += std::chrono::hours(i % 3 == 2 ? (i % 97 == 0 ? 24 * 20 : 40) : 3);
    }
    // Ownership passes to the store here, so player must not be used after this line.
    profiles::DataController::list_data.Add(1, std::move(player));
    profiles::DataController::SetDefaultUser(1);
    std::vector<double> longest, quiet;
    for (int run = 0; run < 3; ++run) {
        h.screen->SetActive(false);
        h.Frame();
        // Keeps the slowest of the 60 frames from opening on, so work put off to a later frame
        // still counts. Opening itself falls in frame 0.
        double worst = 0;
        for (int frame = 0; frame < 60; ++frame) {
            auto t0 = Clock::now();
            if (frame == 0) h.screen->SetActive(true);
            h.Frame();
            worst = std::max(worst, Ms(Clock::now() - t0));
        }
        longest.push_back(worst);
        // These frames follow the 60 above with no input, so they show the cost of a screen left
        // alone.
        for (int frame = 0; frame < 60; ++frame) quiet.push_back(h.Frame());
    }
    // The weekly and monthly views, chosen in the dropdown: the frame of the change.
    auto* dropdown = h.screen->FindDescendant(scenes::graph::kTimeRange)->GetComponent<engine::Dropdown>();
    // Slot 0 holds the weekly times and slot 1 the monthly ones, hence entry - 1 below. Entry 0
    // goes back to the first view without being recorded, so each run starts from the same view
    // and every choice is a real change.
    std::vector<double> views[2];
    for (int run = 0; run < 3; ++run)
        for (int entry : {1, 2, 0}) {
            auto t0 = Clock::now();
            dropdown->SetValue(entry);
            h.Frame();
            const double ms = Ms(Clock::now() - t0);
            if (entry > 0) views[entry - 1].push_back(ms);
            // Five untimed frames let the change settle before the next one is measured.
            for (int frame = 0; frame < 5; ++frame) h.Frame();
        }
    std::printf("results_week_view_ms %.2f\nresults_month_view_ms %.2f\n", Median(views[0]), Median(views[1]));
    // Counts only the strip's children that are shown, and stays 0 if the strip isn't found.
    size_t built = 0;
    if (engine::Element* strip = h.screen->FindDescendant("group_timeline")->FindDescendant("object_content"))
        for (const auto& c : strip->Children()) built += c->IsShown() ? 1 : 0;
    std::printf("results_strip_children_shown %zu\n", built);
    std::printf("results_games %d\nresults_longest_frame_ms %.2f\nresults_quiet_frame_ms %.3f\nresults_rss_mb %.1f\n", n,
                Median(longest), Median(quiet), RssMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_screens chooser|results COUNT\n");
        return 2;
    }
    const std::string what = argv[1];
    const int n = std::atoi(argv[2]);
    return what == "chooser" ? Chooser(n) : Results(n);
}
