// Every label on every screen a player reaches keeps its text inside its box and its button, in
// both languages and on the phone and tablet sizes: the program runs headless and its UI tree
// says where each label's laid-out text was drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../profiles/process.hpp"

namespace {

namespace fs = std::filesystem;

// What the data folder holds when the game starts.
enum class Data {
    // Prepare writes no file for this one, so a language can come only from the command line.
    Fresh,       // nothing: the first start
    Player,      // one player with a game behind her
    Weeks,       // the same player with 23 games over five weeks
    // The remembered joypad is a name and an address in settings.json; the save file is the same
    // as for Player.
    Remembered,  // one player and a remembered joypad
};

// One row of the table below. The name becomes part of the test's name and of its folder, so it
// must be unique and hold only letters, digits and underscores.
struct Screen {
    const char* name;
    Data data;
    // How long the game runs before it ends. It also picks the moment: "game_remember" and "game"
    // share their options and differ only in running 120 or 500 frames.
    int frames;
    // Options after the common ones; "{orientation}" becomes portrait or landscape.
    std::vector<std::string> args;
    bool chooseLanguage = true;  // false: the first start, before any language is chosen
};

constexpr char kJoypadTool[] = "canvas_mainMenu/group_tools/btn_MoveToNextStage_canvas_selectDevice";
// The placeholder stands twice in this path, so both places must be filled in before it names an
// element.
constexpr char kStatus[] =
    "canvas_mainMenu/group_joypadStatus/group_bluetoothStatus_{orientation}/btn_bluetoothStatus_{orientation}";

// The cases keep pointers into this vector. It is static and const, so the rows stay where they
// are for as long as the tests run.
const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"first_start", Data::Fresh, 20, {}, false},
        {"create_account", Data::Fresh, 40, {}},
        {"account_language", Data::Fresh, 40, {"--press", "canvas_createAccount/btn_chooseLanguage"}},
        {"avatar_picker", Data::Fresh, 40, {"--press", "canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar"}},
        {"name_warning", Data::Fresh, 40, {"--press", "canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount"}},
        {"main_menu", Data::Player, 40, {}},
        {"change_profile",
         Data::Player,
         40,
         {"--press", "canvas_mainMenu/group_tools/btn_MoveToNextStage_canvas_changeProfile"}},
        {"delete_confirm", Data::Player, 40, {"--press", "canvas_mainMenu/group_player/btn_deleteProfile_{orientation}"}},
        {"game_remember", Data::Player, 120, {"--play-stage", "1"}},
        {"game", Data::Player, 500, {"--play-stage", "1"}},
        {"game_leave", Data::Player, 60, {"--play-stage", "1", "--press", "canvas_gamePlay/btn_back_game"}},
        {"graph_day", Data::Weeks, 40, {"--show-results", "day"}},
        {"graph_week", Data::Weeks, 40, {"--show-results", "week"}},
        {"graph_month", Data::Weeks, 40, {"--show-results", "month"}},
        {"graph_classic", Data::Weeks, 40, {"--show-results", "classic"}},
        {"joypad_select", Data::Player, 40, {"--press", kJoypadTool}},
        {"joypad_select_remembered", Data::Remembered, 40, {"--press", kJoypadTool}},
        // No BlueZ to reach here: each search ends on the panel that says Bluetooth cannot be used.
        {"joypad_problem_nordic",
         Data::Player,
         80,
         {"--press", kJoypadTool, "--press", "canvas_selectDevice/card/btn_SearchingDevice_nordic"}},
        {"joypad_problem_esp32",
         Data::Player,
         80,
         {"--press", kJoypadTool, "--press", "canvas_selectDevice/card/btn_SearchingDevice_esp32"}},
        {"joypad_status", Data::Remembered, 80, {"--press", kStatus}},
    };
    return screens;
}

// Width by height, passed to --screen as written. Only 1080x1920 is upright, so it alone reaches
// the portrait variants of the paths.
const char* const kSizes[] = {"1920x1080", "1080x1920", "2400x1080", "1280x800"};
const char* const kLanguages[] = {"english", "thai"};

struct Case {
    const Screen* screen;
    std::string size;
    std::string language;  // empty: none chosen
};

// Crosses screens, sizes and languages. The 19 screens with a language give 19 x 4 x 2 = 152
// cases, and the first start adds one for each of the 4 sizes, 156 in all.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Screen& s : Screens())
        for (const char* size : kSizes) {
            // Before a language is chosen there is nothing to vary but the size; the empty
            // language later keeps --language off the command line.
            if (!s.chooseLanguage) {
                cases.push_back({&s, size, ""});
                continue;
            }
            for (const char* lang : kLanguages) cases.push_back({&s, size, lang});
        }
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; it
// makes a failure show the screen, size and language instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.screen->name << " " << c.size << " " << (c.language.empty() ? "(no language)" : c.language);
}

// Gives for example "main_menu_1920x1080_thai", or "first_start_1920x1080" without a language. The
// fixture names its folder with it too, so two cases must not share a name.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.screen->name) + "_" + info.param.size;
    if (!info.param.language.empty()) name += "_" + info.param.language;
    return name;
}

std::string Replace(std::string s, const std::string& what, const std::string& with) {
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, as that matches everywhere.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// A returning player; with `weeks`, 23 games from mid-November to late December, one to three a day.
std::string StoreJson(bool weeks) {
    std::ostringstream records;
    // Each entry is month/day, time and the number of right answers out of ten.
    const char* const games[] = {"11/16 09:40 7", "11/16 15:10 8", "11/18 10:05 6",  "11/19 09:30 4", "11/19 11:45 4",
                                 "11/19 17:20 8", "11/22 10:00 8", "11/24 09:15 10", "11/25 14:30 8", "11/25 18:05 5",
                                 "11/29 10:40 4", "12/01 09:50 8", "12/02 11:10 7",  "12/02 16:45 4", "12/06 10:20 8",
                                 "12/08 09:05 7", "12/09 15:35 9", "12/13 10:50 8",  "12/15 09:25 4", "12/16 10:30 10",
                                 "12/16 17:15 7", "12/20 11:00 8", "12/22 16:53 6"};
    // Without the weeks the player still has one game, with 8 right and 2 wrong.
    const std::vector<std::string> chosen = weeks ? std::vector<std::string>(std::begin(games), std::end(games))
                                                  : std::vector<std::string>{"12/20 10:15 8"};
    for (size_t i = 0; i < chosen.size(); ++i) {
        std::istringstream in(chosen[i]);
        std::string day, clock;
        int right = 0;
        in >> day >> clock >> right;
        // "11/16 09:40 7" becomes the date "11/16/2026 09:40:00" with 7 correct and 10 - 7 = 3
        // incorrect, so the number in an entry must stay within 0 to 10. The lists after the
        // counts are the same for every game and hold ten items each.
        records << (i ? "," : "") << R"({"date": ")" << day << "/2026 " << clock << R"(:00", "imgInit": "face_1_03",)"
                << R"( "count_correct": )" << right << R"(, "count_incorrect": )" << 10 - right
                << R"(, "timeSpent": [1,1,1,1,1,1,1,1,1,1],)"
                << R"( "correctAnswer": [true,true,true,true,true,true,true,true,true,true],)"
                << R"( "imgUsed": ["face_1_01","face_1_01","face_1_01","face_1_01","face_1_01","face_1_01",)"
                << R"("face_1_01","face_1_01","face_1_01","face_1_03"]})";
    }
    // The id is the one Prepare writes to settings.json as the chosen player; the two must change
    // together.
    return R"([{"id": 1, "name": "Somsri", "avatarName": "owl", "records": [)" + records.str() + "]}]";
}

// A rectangle as the UI tree writes it: left, top, width and height, in the emulated screen's
// pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    static Box Of(const nlohmann::json& r) { return {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()}; }
    // Glyphs are laid out in whole pixels: one pixel of rounding is allowed on each side.
    bool Holds(const Box& in) const {
        // For a box at x 100 with width 200, a text from 99 to 301 is still held, and one that
        // ends at 302 is not.
        return in.x >= x - 1 && in.y >= y - 1 && in.x + in.w <= x + w + 1 && in.y + in.h <= y + h + 1;
    }
    // Tells a caption laid over a control from one placed beside it. The centre decides, so a
    // label that sticks out a little still counts as inside and is checked; edges count as inside.
    bool HoldsCentreOf(const Box& b) const {
        const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        return cx >= x && cx <= x + w && cy >= y && cy <= y + h;
    }
    std::string Text() const {
        return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) + "]";
    }
};

// Each case runs the real program once in a folder of its own: SetUp makes the folder, Prepare
// fills its data, and the test reads back the tree the program wrote.
class TextFit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The process id and the case name keep tests that run side by side out of each other's
        // files. CaseName does not use the index, so 0 will do.
        dir_ = fs::temp_directory_path() /
               ("facematch-text-fit-" + std::to_string(::getpid()) + "-" + CaseName({GetParam(), 0}));
        // A failed case leaves its folder behind and process ids come round again, so old files
        // are cleared before the game could read them.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        // After a failure the tree, the picture and the save file stay for inspection.
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Needs the data folder made by SetUp. A failed ASSERT here leaves only this function, so the
    // caller has to check for it before it runs the game.
    void Prepare(const Case& c) {
        const Data data = c.screen->data;
        if (data == Data::Fresh) return;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool below opens it.
        std::ofstream(dir_ / "store.json") << StoreJson(data == Data::Weeks);
        // The save tool turns the readable JSON into the playerInfo.dat that the game loads, so
        // this test needs no knowledge of that file's format.
        const auto built = profiles_testing::RunProcess(
            {FACEMATCH_SAVE_EXE, "build", (dir_ / "store.json").string(), (dir_ / "data" / "playerInfo.dat").string()});
        ASSERT_EQ(built.exit_code, 0) << built.err;
        nlohmann::json settings = {{"id", 1}, {"language", c.language}};
        if (data == Data::Remembered) {
            settings["deviceName"] = "Vesper-01";
            settings["address"] = "C8:1F:66:00:00:09";
        }
        std::ofstream(dir_ / "data" / "settings.json") << settings.dump();
    }

    fs::path dir_;
};

TEST_P(TextFit, EveryLabelsTextStaysInsideItsBoxAndItsControl) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare(c));
    const size_t x = c.size.find('x');
    // Height against width: 1080x1920 gives 1920 > 1080, portrait; 1280x800 gives 800 > 1280,
    // which is false, so landscape.
    const bool portrait = std::stoi(c.size.substr(x + 1)) > std::stoi(c.size.substr(0, x));
    const fs::path tree = dir_ / "tree.json";
    // The time limit ends a game that hangs, so one stuck case cannot hold up the whole run.
    std::vector<std::string> args = {"/usr/bin/timeout",
                                     "-s",
                                     "KILL",
                                     "60",
                                     FACEMATCH_EXE,
                                     "--headless",
                                     "--screen",
                                     c.size,
                                     "--dpi",
                                     "400",
                                     "--data-dir",
                                     (dir_ / "data").string(),
                                     "--ui-tree",
                                     tree.string(),
                                     "--screenshot",
                                     (dir_ / "shot.png").string(),
                                     "--frames",
                                     std::to_string(c.screen->frames)};
    if (!c.language.empty()) args.insert(args.end(), {"--language", c.language});
    // The screen's own options keep their order, which matters where one press opens the screen
    // that holds the next control.
    for (const std::string& a : c.screen->args)
        args.push_back(Replace(a, "{orientation}", portrait ? "portrait" : "landscape"));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("FACEMATCH_RANDOM_SEED", "1", 1);
    const auto r = profiles_testing::RunProcess(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(tree);
    // With exceptions off, a missing or broken file gives a discarded value, which is no object,
    // so the next check fails with a message instead of the parser throwing.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("elements")) << "no tree in " << tree;

    // Elements come parents first: the controls met so far are the ones a label may sit in.
    std::vector<std::pair<std::string, Box>> controls;
    size_t placed = 0;
    for (const auto& e : doc["elements"]) {
        const std::string path = e.value("path", "");
        const Box rect = Box::Of(e["rect"]);
        // A control with text of its own is listed before that text is checked, yet is never taken
        // for its own parent: the test below asks for a path that goes on after a slash.
        if (!e["control"].is_null()) controls.push_back({path, rect});
        if (!e.contains("textRect")) continue;
        ++placed;
        const Box text = Box::Of(e["textRect"]);
        const std::string said = e.value("text", "");
        // Checked for every label with laid-out text, whether or not it sits in a control.
        EXPECT_TRUE(rect.Holds(text)) << path << " \"" << said << "\": its text " << text.Text() << " reaches outside its box "
                                      << rect.Text();
        // A control's caption may sit beside it (the joypad status beside its picture): only a
        // label whose box lies in the control must keep its text there too.
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            // The slash is part of the comparison, so "a/btn" is no parent of "a/btn2/label".
            // Going backwards meets the innermost control first, because parents come before their
            // children.
            if (path.compare(0, it->first.size() + 1, it->first + "/") != 0) continue;
            if (!it->second.HoldsCentreOf(rect)) break;
            EXPECT_TRUE(it->second.Holds(text)) << path << " \"" << said << "\": its text " << text.Text()
                                                << " reaches outside its control " << it->first << " " << it->second.Text();
            // Only the nearest control counts; the ones around it are not compared with this
            // label.
            break;
        }
    }
    // Without this, a tree with no text rectangles would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(placed, 0u) << "no label was drawn: the tree says nothing about text";
}

// The last argument replaces the default numbering, so a single case can be picked by its screen,
// size and language.
INSTANTIATE_TEST_SUITE_P(Screens, TextFit, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
