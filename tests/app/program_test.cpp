// The game program itself, run headless or where there is no display: what it says and its status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../profiles/process.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"
#include "profiles/data_folder_lock.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/graph_screen.hpp"

namespace {

namespace fs = std::filesystem;
using profiles_testing::RunProcess;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("facematch-program-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_VIDEODRIVER");
        if (!HasFailure()) fs::remove_all(dir_);
    }
    // `timeout` ends a game that would run on unseen (status 124).
    profiles_testing::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"/usr/bin/timeout", "-s", "KILL", "20", FACEMATCH_EXE, "--data-dir", (dir_ / "data").string()});
        return RunProcess(args);
    }
    // One player, Somsri, chosen in English: the game starts on the menu.
    void StorePlayer() {
        std::ofstream(dir_ / "data" / "settings.json") << R"({"id": 1, "language": "english"})";
        profiles::SaveFileCodec::Profile player;
        player.id = 1;
        player.profile.name = "Somsri";
        player.profile.avatarName = "owl";
        player.profile.list_records.emplace();
        const profiles::SaveFileCodec::Entry entry{player.id, &player.profile};
        ASSERT_TRUE(
            profiles::SaveFile::Write(dir_ / "data" / "playerInfo.dat", profiles::SaveFileCodec::Encode({&entry, 1}), false)
                .ok);
    }
    fs::path dir_;
};

TEST_F(Program, WithoutADisplayItSaysHowToRunHeadlessAndStops) {
    for (const char* driver : {"dummy", "offscreen"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        const auto r = Run({});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(std::string("\"") + driver + "\" shows no window"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    }
    // --headless is the way: it runs and writes its picture.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto r = Run({"--headless", "--screenshot", (dir_ / "shot.png").string(), "--frames", "2"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

// Headless there is no window: the UI tree is in the emulated screen's pixels, as the picture is.
TEST_F(Program, HeadlessUiTreeIsInTheScreensPixels) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const fs::path tree = dir_ / "tree.json";
    const auto r = Run({"--headless", "--screen", "1080x1920", "--dpi", "400", "--ui-tree", tree.string(), "--screenshot",
                        (dir_ / "shot.png").string(), "--frames", "5"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(tree);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.contains("elements")) << "no tree in " << tree;
    std::map<std::string, std::vector<int>> rects;
    for (const auto& e : doc["elements"]) rects[e.value("path", "")] = e["rect"].get<std::vector<int>>();
    EXPECT_EQ(rects["canvas_chooseLanguage"], (std::vector<int>{0, 0, 1080, 1920}));
    const std::vector<int> english = rects["canvas_chooseLanguage/btn_LoadLocalizedText_english"];
    ASSERT_EQ(english.size(), 4u);
    EXPECT_GT(english[2], 500) << "a button half the screen wide or more";
    EXPECT_GT(english[1], 0);
}

TEST_F(Program, WithoutItsStringTablesItShowsWhatIsMissingAndFails) {
    fs::create_directories(dir_ / "empty");
    for (const fs::path& assets : {dir_ / "empty", dir_ / "absent"}) {
        SCOPED_TRACE(assets.string());
        const fs::path shot = dir_ / (assets.filename().string() + ".png");
        const auto r = Run({"--headless", "--assets", assets.string(), "--screenshot", shot.string(), "--frames", "2"});
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_NE(r.err.find("neither localizedText_en.json nor localizedText_th.json was found in the asset folder " +
                             assets.string()),
                  std::string::npos)
            << r.err;
        EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << "the picture of the message";
    }
}

TEST_F(Program, OptionsBeyondTheLimitsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c :
         {Case{{"--screen", "16384x16384"}, "--screen 16384x16384 is too large: each side is at most 8192 pixels"},
          Case{{"--dpi", "nan"}, "--dpi takes a density from 20 to 2000"}}) {
        std::vector<std::string> args = c.args;
        args.push_back("--headless");
        const auto r = Run(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.starts_with(std::string("facematch: ") + c.reason + "\n")) << r.err;
    }
}

// A round in play changes little from frame to frame (its timer, a face fading): those frames
// are drawn as changes only, and each is the picture a whole draw of the same moment gives.
TEST_F(Program, ARoundInPlayIsDrawnAsChangesThatLookAsWholeDraws) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("FACEMATCH_CHECK_CHANGES", "1", 1);
    ASSERT_NO_FATAL_FAILURE(StorePlayer());
    const fs::path frames = dir_ / "frames.tsv";
    const auto r = Run({"--headless", "--screen", "1280x720", "--play-stage", "1", "--frame-log", frames.string(),
                        "--screenshot", (dir_ / "shot.png").string(), "--frames", "600"});
    ::unsetenv("FACEMATCH_CHECK_CHANGES");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("differs from a whole draw"), std::string::npos) << r.err;
    std::ifstream in(frames);
    std::string line;
    int whole = 0, changes = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const char drawn = line.back();
        // Whole frames from the first drawn as changes on: the round is running by then.
        whole += drawn == '1' && changes > 0;
        changes += drawn == '2';
    }
    EXPECT_GT(changes, 200) << "frames drawn as changes";
    EXPECT_LT(whole, changes / 10) << "whole frames while the round runs";
}

// The results, a press and a stage asked together: the program does all of them, one after
// the other. The results' back control is there only once they are open, and the stage starts
// only from the menu they go back to.
TEST_F(Program, ResultsPressAndStageGivenTogetherAreAllDone) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(StorePlayer());
    const fs::path tree = dir_ / "tree.json";
    const auto r = Run({"--headless", "--screen", "1280x720", "--show-results", "week", "--press", scenes::graph::kBackPath,
                        "--play-stage", "1", "--ui-tree", tree.string(), "--screenshot", (dir_ / "shot.png").string(),
                        "--frames", "60"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(tree);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.contains("elements")) << "no tree in " << tree;
    std::set<std::string> paths;
    for (const auto& e : doc["elements"]) paths.insert(e.value("path", ""));
    EXPECT_TRUE(paths.count(scenes::game_play::kScreen)) << "the game runs";
    EXPECT_FALSE(paths.count(scenes::kGraphScreen));
    EXPECT_FALSE(paths.count(scenes::kMainMenuScreen));
}

// Two games on one data folder: the second says the folder is open and offers read-only or
// quit, writing nothing; the first, ended by SIGTERM, ends cleanly.
TEST_F(Program, ASecondGameOnTheSameFolderSaysItIsOpenAndWritesNothing) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const fs::path data = dir_ / "data";
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::execl(FACEMATCH_EXE, FACEMATCH_EXE, "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Held once the first game runs; the test lets go of it at once if it got there first.
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        std::optional<profiles::DataFolderLock> probe;
        held = profiles::DataFolderLock::Take(data, probe) == profiles::DataFolderLock::Outcome::HeldByAnother;
        if (!held) {
            probe.reset();
            ::usleep(10000);
        }
    }
    ASSERT_TRUE(held) << "the first game never took the folder";
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    const fs::path tree = dir_ / "tree.json";
    const auto second = Run(
        {"--headless", "--ui-tree", tree.string(), "--screenshot", (dir_ / "shot.png").string(), "--frames", "5"});
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("the game is already open on this folder"), std::string::npos) << second.err;
    std::ifstream in(tree);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> paths;
    if (doc.contains("elements"))
        for (const auto& e : doc["elements"]) paths.push_back(e.value("path", ""));
    for (const char* shown : {"canvas_folderInUse", "canvas_folderInUse/btn_openReadOnly", "canvas_folderInUse/btn_quit"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), shown), paths.end()) << shown;
    EXPECT_EQ(listing(), before) << "the second game wrote nothing in the folder";

    ::kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGTERM ends the game as a closed window does: " << status;
}

}  // namespace
