// How long the main thread is held by the save file at start and at a game's end, with the game's
// big store (100 profiles x 1,000 games x 10 rounds): the store's work done at once against the
// same work on its worker thread. Medians of 7; prints numbers, never fails on a time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/fixture.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

using profiles::DataController;
using Clock = std::chrono::steady_clock;

profiles::PlayerRecords Game(int n) {
    std::vector<std::string> faces;
    for (int r = 0; r < 10; ++r) faces.push_back("face_" + std::to_string(1 + n % 6) + "_0" + std::to_string(r));
    return profiles::PlayerRecords("03/01/2024 10:00:" + std::to_string(10 + n % 50), faces.back(), 7, 3,
                                   std::vector<float>(10, 1.25f), std::vector<bool>(10, true), faces);
}

void WriteBigStore() {
    std::vector<profiles::SavedProfile> players(100);
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (int p = 0; p < 100; ++p) {
        players[p] = {"player " + std::to_string(p), "cat", std::vector<profiles::PlayerRecords>{}};
        for (int g = 0; g < 1000; ++g) players[p].list_records->push_back(Game(g));
    }
    for (int p = 0; p < 100; ++p) entries.push_back({p + 1, &players[p]});
    profiles::SaveFile::Write(DataController::SavePath(), profiles::SaveFileCodec::Encode(entries), false);
}

// Resident memory of this process, in MB.
double RssMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    double start = 0;     // main-thread time of reading the store at start
    double gameEnd = 0;   // main-thread time of recording one game
    double firstEnd = 0;  // the first game after the start
    double rss = 0;       // resident MB with the store loaded and written once
};

Row Measure(bool background) {
    std::vector<double> starts, ends, firsts;
    for (int run = 0; run < 7; ++run) {
        DataController::ResetForTests();
        DataController::SetBackgroundWork(background);
        auto t0 = Clock::now();
        DataController::BeginLoadPlayerData();
        double held = Ms(Clock::now() - t0);
        // The frame loop polls while the worker reads; only the main thread's share is counted.
        while (DataController::IsLoadingPlayerData()) {
        }
        t0 = Clock::now();
        DataController::LoadPlayerData();
        starts.push_back(held + Ms(Clock::now() - t0));
        DataController::SetDefaultUser(1);
        for (int g = 0; g < 4; ++g) {
            t0 = Clock::now();
            DataController::SaveRecordOfCurrentUser(Game(g));
            const double ms = Ms(Clock::now() - t0);
            (g == 0 ? firsts : ends).push_back(ms);
            DataController::FinishWrites();
        }
    }
    const double rss = RssMb();
    DataController::ResetForTests();
    return {Median(starts), Median(ends), Median(firsts), rss};
}

}  // namespace

int main() {
    engine::testing::Fixture fixture;
    DataController::ResetForTests();
    WriteBigStore();
    std::printf("store: 100 profiles x 1000 games x 10 rounds, %ju bytes\n",
                static_cast<uintmax_t>(std::filesystem::file_size(DataController::SavePath())));
    const Row once = Measure(false);
    const Row worker = Measure(true);
    std::printf("main thread held (ms, median of 7)   at once   worker   ratio\n");
    std::printf("  start: read the store             %7.1f  %7.2f  %6.0fx\n", once.start, worker.start,
                once.start / worker.start);
    std::printf("  first game's end after the start  %7.1f  %7.2f  %6.0fx\n", once.firstEnd, worker.firstEnd,
                once.firstEnd / worker.firstEnd);
    std::printf("  a later game's end                %7.1f  %7.2f  %6.0fx\n", once.gameEnd, worker.gameEnd,
                once.gameEnd / worker.gameEnd);
    // The worker encodes from copies of the profiles, made once and again only for a changed one.
    std::printf("  resident MB, the store loaded      %7.0f  %7.0f\n", once.rss, worker.rss);
    return 0;
}
