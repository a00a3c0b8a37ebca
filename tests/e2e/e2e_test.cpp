// A player's first game, end to end: a fresh data folder, the real program in a real X window,
// real key presses and mouse clicks, and the save file read back with facematch-save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scenes/change_profile_screen.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/main_menu_screen.hpp"
#include "scenes/select_device_screen.hpp"
#include "scenes/tutorial_screen.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

bool Have(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null 2>&1; echo $?") == "0\n"; }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        FILE* f = std::fopen(log.c_str(), "w");
        if (f) {
            dup2(fileno(f), 1);
            dup2(fileno(f), 2);
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(100ms);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The X server, the game and the automation view of one run.
class Session {
public:
    // A tablet-sized screen unless another device is named ("2400x1080", dpi "400"); `extraArgs`
    // go to the program after its own (a simulated joypad's bus).
    Session(const fs::path& work, const fs::path& data, int display, std::vector<std::string> extraEnv = {},
            const std::string& screen = "1280x720", const std::string& dpi = "160",
            const std::vector<std::string>& extraArgs = {})
        : work_(work), display_(display) {
        tree_ = work / "ui-tree.json";
        fs::remove(tree_);
        env_ = {"DISPLAY=:" + std::to_string(display), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
        env_.insert(env_.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> args{FACEMATCH_EXE, "--screen",    screen,      "--dpi",       dpi,
                                      "--data-dir",  data.string(), "--ui-tree", tree_.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        game_ = Spawn(args, env_, work / ("game-" + std::to_string(++runs_) + ".log"));
    }
    ~Session() { Stop(game_); }

    std::string Xdo(const std::string& args) {
        return Shell("DISPLAY=:" + std::to_string(display_) + " xdotool " + args + " 2>&1");
    }
    bool WindowUp() {
        std::string id = Xdo("search --sync --onlyvisible --name facematch | head -n 1");
        window_ = id.substr(0, id.find('\n'));
        return !window_.empty() && std::isdigit(static_cast<unsigned char>(window_[0]));
    }

    json Tree() {
        std::ifstream in(tree_);
        json doc = json::parse(in, nullptr, false);
        return doc.is_discarded() ? json::object() : doc;
    }
    std::optional<json> Find(const std::string& path) {
        json t = Tree();
        if (!t.contains("elements")) return std::nullopt;
        for (const auto& e : t["elements"])
            if (e["path"] == path) return e;
        return std::nullopt;
    }
    // Waits until an element is shown (and, when asked, shows a text containing `text`).
    std::optional<json> WaitFor(const std::string& path, std::chrono::milliseconds timeout = 15s,
                                const std::string& text = {}) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (auto e = Find(path)) {
                if (text.empty() || (e->contains("text") && (*e)["text"].get<std::string>().find(text) != std::string::npos))
                    return e;
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    bool Click(const std::string& path) {
        auto e = WaitFor(path);
        if (!e) return false;
        auto r = (*e)["rect"];
        int x = r[0].get<int>() + r[2].get<int>() / 2, y = r[1].get<int>() + r[3].get<int>() / 2;
        Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        return true;
    }
    // Presses at the middle of an element, moves sideways by dx window pixels in steps, releases.
    bool Drag(const std::string& path, int dx) {
        auto e = WaitFor(path);
        if (!e) return false;
        auto r = (*e)["rect"];
        int x = r[0].get<int>() + r[2].get<int>() / 2, y = r[1].get<int>() + r[3].get<int>() / 2;
        std::string steps;
        for (int i = 1; i <= 8; ++i)
            steps += " mousemove --window " + window_ + " " + std::to_string(x + dx * i / 8) + " " + std::to_string(y) +
                     " sleep 0.03";
        Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 sleep 0.05" +
            steps + " mouseup 1");
        return true;
    }
    // Every shown element whose path is this one (tiles share their template's name).
    std::vector<json> All(const std::string& path) {
        std::vector<json> out;
        json t = Tree();
        if (t.contains("elements"))
            for (const auto& e : t["elements"])
                if (e["path"] == path) out.push_back(e);
        return out;
    }
    void Key(const std::string& k) { Xdo("key --window " + window_ + " " + k); }
    const std::string& Window() const { return window_; }
    void Type(const std::string& t) { Xdo("type --window " + window_ + " --delay 60 '" + t + "'"); }
    // Types into a field a letter at a time, each checked in the field. xdotool types a letter
    // outside the keyboard's map (Thai) by remapping a key for it, and on a busy machine a
    // letter can get lost in the remapping: a lost one is typed again.
    bool TypeChecked(const std::string& field, const std::string& text) {
        std::string sofar;
        for (size_t at = 0; at < text.size();) {
            const auto lead = static_cast<unsigned char>(text[at]);
            const size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
            const std::string letter = text.substr(at, len);
            bool arrived = false;
            for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
                Type(letter);
                arrived = static_cast<bool>(WaitFor(field, 3s, sofar + letter));
            }
            if (!arrived) return false;
            sofar += letter;
            at += len;
        }
        return true;
    }

private:
    fs::path work_, tree_;
    int display_;
    std::vector<std::string> env_;
    pid_t game_ = -1;
    std::string window_;
    static inline int runs_ = 0;
};

struct Player {
    const char* language;
    const char* name;
    const char* correctWord;    // the result line's word in that language
    const char* insightWords;   // the plain-word line's phrase on repeated faces
    const char* newFacesWords;  // its phrase on new faces (a game of new faces only has no other)
};

void PrintTo(const Player& p, std::ostream* os) { *os << p.language; }

class EndToEnd : public ::testing::TestWithParam<Player> {
protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup";
        work_ = fs::temp_directory_path() / ("facematch-e2e-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_ / "data");
        for (display_ = 90 + getpid() % 50; fs::exists("/tmp/.X11-unix/X" + std::to_string(display_)); ++display_) {
        }
        xvfb_ = Spawn({"Xvfb", ":" + std::to_string(display_), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {},
                      work_ / "xvfb.log");
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display_)); ++i)
            std::this_thread::sleep_for(50ms);
    }
    void TearDown() override {
        Stop(xvfb_);
        if (!HasFailure())
            fs::remove_all(work_);
        else
            std::fprintf(stderr, "logs and UI trees kept in %s\n", work_.c_str());
    }
    fs::path work_;
    int display_ = 0;
    pid_t xvfb_ = -1;
};

// The tutorial's page at the first face takes no press in its first half second.
constexpr auto kPageLock = 700ms;

// The round label reads "<Round> n/10"-like text; this finds the number after the word.
int RoundShown(Session& s) {
    auto e = s.Find("canvas_gamePlay/group_game/label_imgCount");
    if (!e || !e->contains("text")) return -1;
    std::string t = (*e)["text"];
    int n = -1;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            n = std::stoi(t.substr(i));
            break;
        }
    return n;
}

// Waits up to 3 s for an answer of `round` to be taken: the next round's label, or the result.
bool AnswerTaken(Session& s, int round) {
    auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until) {
        if (RoundShown(s) > round || s.Find(scenes::game_play::kResultPath)) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Plays the ten rounds of a game already running. Each round is waited for, and answered by
// `answer` until the answer is taken: one given while the face still changes is ignored, as a
// player's would be, and on a loaded machine that moment can last longer. `roundCame`, if
// given, runs when a round is shown, before its answer. A failed round says "<what> <n> was
// not taken".
void PlayTenRounds(Session& s, const std::string& what, const std::function<void(int round)>& answer,
                   const std::function<void(int round)>& roundCame = nullptr) {
    for (int round = 1; round <= 10; ++round) {
        auto until = std::chrono::steady_clock::now() + 10s;
        while (RoundShown(s) < round && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
        ASSERT_GE(RoundShown(s), round) << "round " << round << " did not come";
        if (roundCame) {
            roundCame(round);
            if (::testing::Test::HasFatalFailure()) return;
        }
        bool counted = false;
        for (int attempt = 0; attempt < 4 && !counted; ++attempt) {
            std::this_thread::sleep_for(250ms);
            answer(round);
            if (::testing::Test::HasFatalFailure()) return;
            counted = AnswerTaken(s, round);
        }
        ASSERT_TRUE(counted) << what << " " << round << " was not taken";
    }
}

// A first start: the language chosen, then the account screen.
void ChooseLanguage(Session& s, const std::string& language) {
    ASSERT_TRUE(s.Click("canvas_chooseLanguage/btn_LoadLocalizedText_" + language));
    ASSERT_TRUE(s.WaitFor("canvas_createAccount/group_form/txt_username", 20s)) << "no create-account screen";
}

// Fills the account form shown and saves it by the button of `saveGroup`: the name, and the
// picture called `avatar` (the first one offered when none is named).
void FillAccountForm(Session& s, const std::string& name, const std::string& avatar, const std::string& saveGroup) {
    ASSERT_TRUE(s.Click("canvas_createAccount/group_form/txt_username"));
    ASSERT_TRUE(s.TypeChecked("canvas_createAccount/group_form/txt_username", name)) << "the typed name did not arrive";
    ASSERT_TRUE(s.Click("canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar"));
    ASSERT_TRUE(s.WaitFor("canvas_createAccount/group_selectAvatar/card/grid"));
    const std::string pictures = "canvas_createAccount/group_selectAvatar/card/grid/btn_SelectAvatar_";
    std::string picture;
    if (!avatar.empty()) {
        picture = pictures + avatar;
    } else {
        json tree = s.Tree();
        for (const auto& e : tree["elements"]) {
            std::string p = e["path"];
            if (p.rfind(pictures, 0) == 0) {
                picture = p;
                break;
            }
        }
    }
    ASSERT_FALSE(picture.empty()) << "no avatar pictures offered";
    ASSERT_TRUE(s.Click(picture));
    ASSERT_TRUE(s.Click("canvas_createAccount/group_form/" + saveGroup + "/btn_SaveAccount"));
}

// The first profile of a first start, in `language`; the joypad offer comes next.
void CreateFirstProfile(Session& s, const std::string& language, const std::string& name, const std::string& avatar) {
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(s, language));
    ASSERT_NO_FATAL_FAILURE(FillAccountForm(s, name, avatar, "group_btnFirstCreate"));
}

// The first profile, past the joypad offer, to the menu.
void FirstPlayerToTheMenu(Session& s, const std::string& language, const std::string& name, const std::string& avatar) {
    ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(s, language, name, avatar));
    ASSERT_TRUE(s.Click(scenes::select_device::kSkipPath)) << "no joypad offer after the first profile";
}

// The tutorial of a first game, from its first page: its two pages are let go, the second once
// it takes a press.
void ThroughTheTutorial(Session& s) {
    ASSERT_TRUE(s.Click(scenes::tutorial::kResume1Path));
    ASSERT_TRUE(s.WaitFor(scenes::tutorial::kResume2Path, 15s)) << "no second tutorial page";
    std::this_thread::sleep_for(kPageLock);
    ASSERT_TRUE(s.Click(scenes::tutorial::kResume2Path));
}

}  // namespace

TEST_P(EndToEnd, FirstGameIsPlayedAndSaved) {
    const Player& player = GetParam();
    fs::path data = work_ / "data";
    std::vector<std::string> barCorrect, barIncorrect, dateLabels;  // as "My results" showed them
    std::string reportFile;                                         // as the "Save report" popup named it
    {
        Session s(work_, data, display_);
        ASSERT_TRUE(s.WindowUp()) << "the game window did not appear";

        // A first profile picks the first picture offered.
        ASSERT_NO_FATAL_FAILURE(FirstPlayerToTheMenu(s, player.language, player.name, ""));
        ASSERT_TRUE(s.Click("canvas_mainMenu/group_stages/btn_SelectStage_1"));

        // A first run: the tutorial pauses the game before the countdown and at the first face.
        ASSERT_NO_FATAL_FAILURE(ThroughTheTutorial(s));

        // Every round by key, but the third by a click on the "Same" button.
        const char* keys[] = {"a", "s"};
        ASSERT_NO_FATAL_FAILURE(PlayTenRounds(s, "the answer of round", [&](int round) {
            if (round == 3)
                ASSERT_TRUE(s.Click("canvas_gamePlay/group_game/btn_correct"));
            else
                s.Key(keys[round % 2]);
        }));
        auto result = s.WaitFor("canvas_gamePlay/group_result/card_result/label_resultCorrect", 10s);
        ASSERT_TRUE(result) << "no result";
        EXPECT_NE((*result)["text"].get<std::string>().find(player.correctWord), std::string::npos);
        // Under the score, the game in plain words: repeats spotted, new faces, usual time.
        // Which faces came is up to chance: the line names the repeated ones, the new ones, or both.
        std::optional<json> insight;
        for (auto until = std::chrono::steady_clock::now() + 10s; !insight && std::chrono::steady_clock::now() < until;) {
            for (const char* words : {player.insightWords, player.newFacesWords})
                if (!insight)
                    insight = s.WaitFor("canvas_gamePlay/group_result/card_result/label_resultInsight", 250ms, words);
        }
        ASSERT_TRUE(insight) << "no plain-word line under the score";
        EXPECT_EQ((*insight)["text"].get<std::string>().find("d\u2032"), std::string::npos);

        // "My results" from the menu: the timeline shows this game as its one bar.
        ASSERT_TRUE(s.Click(scenes::game_play::kResultToMenuPath));
        ASSERT_TRUE(s.Click(scenes::main_menu::kOpenResultsPath));
        const std::string strip = "canvas_graph/group_graph/group_timeline/scroll_strip/contentPanel/object_content/";
        ASSERT_TRUE(s.WaitFor(strip + "barGroup/bars/bar/label_score_correct", 10s)) << "no bar on the graph";
        EXPECT_FALSE(s.Find("canvas_graph/group_graph/label_noRecords"));
        json shown = s.Tree();
        for (const auto& e : shown["elements"]) {
            std::string p = e["path"];
            if (p.rfind(strip, 0) != 0 || !e.contains("text")) continue;
            if (p.ends_with("/label_score_correct")) barCorrect.push_back(e["text"]);
            if (p.ends_with("/label_score_incorrect")) barIncorrect.push_back(e["text"]);
            if (p.ends_with("/label_date")) dateLabels.push_back(e["text"]);
        }

        // "Save report": a popup names the file it wrote into the data folder; OK closes it.
        ASSERT_TRUE(s.Click("canvas_graph/btn_saveReport"));
        auto file = s.WaitFor("canvas_graph/popup_report/card/group_saved/label_file", 20s, "report-");
        ASSERT_TRUE(file) << "no popup naming the report";
        const std::string fileText = (*file)["text"];
        reportFile = fileText.substr(fileText.find("report-"));
        EXPECT_TRUE(s.Find("canvas_graph/popup_report/card/group_saved/label_folder"));
        ASSERT_TRUE(s.Click("canvas_graph/popup_report/card/btn_DisableElement_popup_report"));
        for (auto until = std::chrono::steady_clock::now() + 5s;
             s.Find("canvas_graph/popup_report") && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(s.Find("canvas_graph/popup_report")) << "OK did not close the popup";
    }
    EXPECT_TRUE(fs::exists(data / reportFile)) << reportFile;

    int status = -1;
    std::string dump = Shell(std::string(FACEMATCH_SAVE_EXE) + " dump " + (data / "playerInfo.dat").string(), &status);
    ASSERT_EQ(status, 0) << dump;
    json store = json::parse(dump);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["name"], player.name);
    ASSERT_EQ(store[0]["records"].size(), 1u);
    const json& record = store[0]["records"][0];
    EXPECT_EQ(record["timeSpent"].size(), 10u);
    EXPECT_EQ(record["correctAnswer"].size(), 10u);
    EXPECT_EQ(record["imgUsed"].size(), 10u);
    EXPECT_EQ(record["count_correct"].get<int>() + record["count_incorrect"].get<int>(), 10);
    EXPECT_EQ(record["imgInit"], record["imgUsed"][9]);
    // The graph showed exactly that game: one day, one bar, its two counts.
    ASSERT_EQ(barCorrect.size(), 1u);
    ASSERT_EQ(barIncorrect.size(), 1u);
    EXPECT_EQ(barCorrect[0], std::to_string(record["count_correct"].get<int>()));
    EXPECT_EQ(barIncorrect[0], std::to_string(record["count_incorrect"].get<int>()));
    ASSERT_EQ(dateLabels.size(), 1u);
    EXPECT_FALSE(dateLabels[0].empty());

    // The same data folder again: the player is known, the menu opens directly.
    Session again(work_, data, display_);
    ASSERT_TRUE(again.WindowUp());
    EXPECT_TRUE(again.WaitFor("canvas_mainMenu/group_stages/btn_SelectStage_1", 20s));
    EXPECT_FALSE(again.Find("canvas_chooseLanguage"));
    EXPECT_FALSE(again.Find("canvas_createAccount"));
}

// Ctrl+V and Shift+Insert put the clipboard into the name field: control characters are
// dropped and the field keeps to its 24 characters.
TEST_P(EndToEnd, ThePlayersNameIsPastedIntoTheNameField) {
    if (!Have("xclip")) GTEST_SKIP() << "xclip is installed by scripts/setup";
    const Player& player = GetParam();
    Session s(work_, work_ / "data", display_);
    ASSERT_TRUE(s.WindowUp()) << "the game window did not appear";
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(s, player.language));
    const std::string field = "canvas_createAccount/group_form/txt_username";
    ASSERT_TRUE(s.Click(field));
    // xclip serves the clipboard until the X server goes at the end of the test.
    auto copy = [&](const std::string& text) {
        const fs::path file = work_ / "clipboard.txt";
        std::ofstream(file, std::ios::binary) << text;
        Shell("DISPLAY=:" + std::to_string(display_) + " xclip -selection clipboard -i " + file.string() + " >/dev/null 2>&1");
    };
    copy(std::string(player.name) + "\t\r\n");
    s.Key("ctrl+v");
    ASSERT_TRUE(s.WaitFor(field, 5s, player.name)) << "Ctrl+V pasted nothing";
    EXPECT_EQ((*s.Find(field))["text"], player.name) << "control characters are dropped";

    copy(std::string(30, 'x'));
    s.Key("shift+Insert");
    ASSERT_TRUE(s.WaitFor(field, 5s, "xxx")) << "Shift+Insert pasted nothing";
    const std::string text = (*s.Find(field))["text"];
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    EXPECT_EQ(characters, 24u) << text;
    EXPECT_TRUE(text.starts_with(player.name)) << text;
}

INSTANTIATE_TEST_SUITE_P(Languages, EndToEnd,
                         ::testing::Values(Player{"english", "Ada", "Correct", "You spotted", "new faces"},
                                           Player{"thai", "สมศรี", "ตอบถูก", "จำใบหน้าซ้ำได้", "ใบหน้าใหม่"}),
                         [](const ::testing::TestParamInfo<Player>& info) { return std::string(info.param.language); });

namespace {

// What the data folder holds now: the profiles of the save file, and the default player.
struct Stored {
    std::vector<std::string> names;
    std::optional<int> id;
};

Stored ReadStore(const fs::path& data) {
    Stored st;
    int status = -1;
    std::string dump = Shell(std::string(FACEMATCH_SAVE_EXE) + " dump " + (data / "playerInfo.dat").string(), &status);
    if (status == 0) {
        json store = json::parse(dump, nullptr, false);
        if (store.is_array())
            for (const auto& p : store) st.names.push_back(p["name"].get<std::string>());
    }
    std::ifstream in(data / "settings.json");
    json settings = json::parse(in, nullptr, false);
    if (settings.is_object() && settings.contains("id") && settings["id"].is_number_integer())
        st.id = settings["id"].get<int>();
    return st;
}

const char* kTileName = "canvas_changeProfile/scrollView/content/panel_row1/btn_profile/lb_username";
const char* kChangeTool = scenes::main_menu::kOpenChangeProfilePath.c_str();
const char* kMenuName = "canvas_mainMenu/group_player/lb_username";

// The names on the chooser's tiles in the first row, left to right.
std::vector<std::string> TileNames(Session& s) {
    std::vector<std::pair<int, std::string>> tiles;
    for (const auto& e : s.All(kTileName)) tiles.push_back({e["rect"][0].get<int>(), e.value("text", "")});
    std::sort(tiles.begin(), tiles.end());
    std::vector<std::string> names;
    for (auto& t : tiles) names.push_back(t.second);
    return names;
}

// Clicks the tile that shows this name.
bool ClickTile(Session& s, const std::string& name) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        for (const auto& e : s.All(kTileName)) {
            if (e.value("text", "") != name) continue;
            auto r = e["rect"];
            int x = r[0].get<int>() + r[2].get<int>() / 2, y = r[1].get<int>() + r[3].get<int>() / 2;
            s.Xdo("mousemove --window " + s.Window() + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Picks the tile that shows `name` in the chooser and confirms it by the button in `group`: the
// menu greets the player.
void ChooseProfile(Session& s, const std::string& name, const std::string& group) {
    ASSERT_TRUE(ClickTile(s, name));
    ASSERT_TRUE(s.WaitFor("canvas_changeProfile/scrollView/content/panel_row1/btn_profile/anim_flow"));
    ASSERT_TRUE(s.Click("canvas_changeProfile/" + group + "/btn_ChangeDefaultUser"));
    ASSERT_TRUE(s.WaitFor(kMenuName, 10s, name));
}

// Creates a profile from the account screen already shown, then skips the joypad offer if it comes.
void CreateProfile(Session& s, const std::string& name, const char* saveGroup) {
    ASSERT_NO_FATAL_FAILURE(FillAccountForm(s, name, "cat", saveGroup));
    // Before the first game the joypad is offered after each new profile.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (s.Find(scenes::select_device::kSkipPath)) {
            ASSERT_TRUE(s.Click(scenes::select_device::kSkipPath));
            break;
        }
        if (s.Find(kMenuName)) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(s.WaitFor(kMenuName, 10s, name)) << "the menu does not greet " << name;
}

}  // namespace

// Three players share the device: they are created (one with a Thai name), changed between,
// found by a part of a name and deleted down to none. The files follow each step.
TEST_F(EndToEnd, ProfilesAreCreatedChangedFilteredAndDeleted) {
    fs::path data = work_ / "data";
    Session s(work_, data, display_);
    ASSERT_TRUE(s.WindowUp()) << "the game window did not appear";
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(s, "english"));
    ASSERT_NO_FATAL_FAILURE(CreateProfile(s, "Ada", "group_btnFirstCreate"));
    EXPECT_EQ(ReadStore(data).names, (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(ReadStore(data).id, 1);

    // With one profile there is nobody to change to; the popup leads to a new profile.
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.Click(scenes::main_menu::kNewProfilePath));
    ASSERT_NO_FATAL_FAILURE(CreateProfile(s, "Bob", "group_btnCreate"));
    EXPECT_EQ(ReadStore(data).id, 2);
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.Click(scenes::change_profile::kNewProfilePath));
    ASSERT_NO_FATAL_FAILURE(CreateProfile(s, "สมศรี", "group_btnCreate"));
    Stored st = ReadStore(data);
    EXPECT_EQ(st.names, (std::vector<std::string>{"Ada", "Bob", "สมศรี"}));
    EXPECT_EQ(st.id, 3);

    // Change to Ada: the chooser offers the two others in name order.
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.WaitFor(kTileName));
    EXPECT_EQ(TileNames(s), (std::vector<std::string>{"Ada", "Bob"}));
    ASSERT_NO_FATAL_FAILURE(ChooseProfile(s, "Ada", "group_btnSelectUser"));
    EXPECT_EQ(ReadStore(data).id, 1);

    // Find Bob by a part of his name, in the other case.
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.Click("canvas_changeProfile/txt_search"));
    ASSERT_TRUE(s.TypeChecked("canvas_changeProfile/txt_search", "OB"));
    auto until = std::chrono::steady_clock::now() + 10s;
    while (TileNames(s) != std::vector<std::string>{"Bob"} && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(TileNames(s), (std::vector<std::string>{"Bob"}));
    ASSERT_NO_FATAL_FAILURE(ChooseProfile(s, "Bob", "group_btnSelectUser"));
    EXPECT_EQ(ReadStore(data).id, 2);

    // Delete Bob: two are left, so one must be chosen (there is no way back).
    ASSERT_TRUE(s.Click("canvas_mainMenu/group_player/btn_deleteProfile_landscape"));
    ASSERT_TRUE(s.Click("canvas_mainMenu/popup_deleteUser/card/btn_DeleteProfile"));
    ASSERT_TRUE(s.WaitFor("canvas_changeProfile/group_btnForceSelectUser/btn_ChangeDefaultUser"));
    EXPECT_FALSE(s.Find(scenes::change_profile::kBackPath));
    st = ReadStore(data);
    EXPECT_EQ(st.names, (std::vector<std::string>{"Ada", "สมศรี"}));
    EXPECT_FALSE(st.id);
    ASSERT_TRUE(s.WaitFor(kTileName));
    EXPECT_EQ(TileNames(s), (std::vector<std::string>{"Ada", "สมศรี"}));
    ASSERT_NO_FATAL_FAILURE(ChooseProfile(s, "Ada", "group_btnForceSelectUser"));
    EXPECT_EQ(ReadStore(data).id, 1);

    // Delete Ada: the last one left becomes the player at once.
    ASSERT_TRUE(s.Click("canvas_mainMenu/group_player/btn_deleteProfile_landscape"));
    ASSERT_TRUE(s.Click("canvas_mainMenu/popup_deleteUser/card/btn_DeleteProfile"));
    ASSERT_TRUE(s.WaitFor(kMenuName, 10s, "สมศรี"));
    st = ReadStore(data);
    EXPECT_EQ(st.names, (std::vector<std::string>{"สมศรี"}));
    EXPECT_EQ(st.id, 3);

    // And the last: account creation opens.
    ASSERT_TRUE(s.Click("canvas_mainMenu/group_player/btn_deleteProfile_landscape"));
    ASSERT_TRUE(s.Click("canvas_mainMenu/popup_deleteUser/card/btn_DeleteProfile"));
    ASSERT_TRUE(s.WaitFor("canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount", 10s));
    st = ReadStore(data);
    EXPECT_TRUE(st.names.empty());
    EXPECT_FALSE(st.id);
}

// P01 to P11 in the save file, P11 the player: ten others to choose from.
void SeedElevenPlayers(const fs::path& work, const fs::path& data) {
    std::string store = "[";
    for (int i = 1; i <= 11; ++i)
        store += std::string(i > 1 ? "," : "") + "{\"id\": " + std::to_string(i) + ", \"name\": \"P" + (i < 10 ? "0" : "") +
                 std::to_string(i) + "\", \"avatarName\": \"cat\", \"records\": []}";
    store += "]";
    std::ofstream(work / "store.json") << store;
    ASSERT_EQ(Shell(std::string(FACEMATCH_SAVE_EXE) + " build " + (work / "store.json").string() + " " +
                    (data / "playerInfo.dat").string() + " >/dev/null; echo $?"),
              "0\n");
    std::ofstream(data / "settings.json") << "{\"id\": 11, \"language\": \"english\"}";
}

// Ten other players fill two pages: a drag past a fifth of the view turns to the second, with
// the mouse and with a finger (SDL makes the mouse a finger when asked).
class PagedGrid : public EndToEnd {};

TEST_P(PagedGrid, ADragTurnsThePage) {
    fs::path data = work_ / "data";
    ASSERT_NO_FATAL_FAILURE(SeedElevenPlayers(work_, data));
    std::vector<std::string> env;
    if (std::string(GetParam().language) == "touch") env.push_back("SDL_MOUSE_TOUCH_EVENTS=1");
    Session s(work_, data, display_, env);
    ASSERT_TRUE(s.WindowUp());
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.WaitFor(kTileName));
    auto firstX = [&] {
        int x = 1 << 30;
        for (const auto& e : s.All(kTileName))
            if (e.value("text", "") == "P01") x = e["rect"][0].get<int>();
        return x;
    };
    int home = firstX();
    auto view = s.Find("canvas_changeProfile/scrollView");
    ASSERT_TRUE(view);
    int width = (*view)["rect"][2].get<int>();
    // A short drag springs back, a long one turns the page by the view's width.
    ASSERT_TRUE(s.Drag("canvas_changeProfile/scrollView", -width / 10));
    std::this_thread::sleep_for(1500ms);
    EXPECT_NEAR(firstX(), home, 2);
    ASSERT_TRUE(s.Drag("canvas_changeProfile/scrollView", -width / 3));
    std::this_thread::sleep_for(1500ms);
    EXPECT_NEAR(firstX(), home - width, 3);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PagedGrid,
                         ::testing::Values(Player{"mouse", "", "", "", ""}, Player{"touch", "", "", "", ""}),
                         [](const ::testing::TestParamInfo<Player>& info) { return std::string(info.param.language); });

// A phone held sideways shows one row of five; the window turned upright turns the phone: the
// grid takes two rows of three and is back on page 1.
TEST_F(EndToEnd, TurningTheWindowReLaysTheChooserOnPageOne) {
    fs::path data = work_ / "data";
    ASSERT_NO_FATAL_FAILURE(SeedElevenPlayers(work_, data));
    Session s(work_, data, display_, {}, "2400x1080", "400");
    ASSERT_TRUE(s.WindowUp());
    ASSERT_TRUE(s.Click(kChangeTool));
    ASSERT_TRUE(s.WaitFor(kTileName));
    EXPECT_EQ(TileNames(s), (std::vector<std::string>{"P01", "P02", "P03", "P04", "P05", "P06", "P07", "P08", "P09", "P10"}));
    EXPECT_FALSE(s.Find("canvas_changeProfile/scrollView/content/panel_row2"));
    auto view = s.Find("canvas_changeProfile/scrollView");
    ASSERT_TRUE(view);
    int left = (*view)["rect"][0].get<int>();
    ASSERT_TRUE(s.Drag("canvas_changeProfile/scrollView", -(*view)["rect"][2].get<int>() / 3));
    std::this_thread::sleep_for(1500ms);
    auto tile = [&](const std::string& row, const std::string& name) -> std::optional<json> {
        for (const auto& e : s.All("canvas_changeProfile/scrollView/content/" + row + "/btn_profile/lb_username"))
            if (e.value("text", "") == name) return e;
        return std::nullopt;
    };
    ASSERT_TRUE(tile("panel_row1", "P01"));
    EXPECT_LT((*tile("panel_row1", "P01"))["rect"][0].get<int>(), left) << "the drag did not turn the page";

    s.Xdo("windowsize " + s.Window() + " 480 1000");
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!tile("panel_row2", "P04") && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(tile("panel_row2", "P04")) << "the grid did not take two rows";
    EXPECT_EQ(TileNames(s), (std::vector<std::string>{"P01", "P02", "P03", "P07", "P08", "P09"}));
    view = s.Find("canvas_changeProfile/scrollView");
    ASSERT_TRUE(view);
    EXPECT_GT((*view)["rect"][3].get<int>(), (*view)["rect"][2].get<int>()) << "the screen did not turn upright";
    EXPECT_GE((*tile("panel_row1", "P01"))["rect"][0].get<int>(), (*view)["rect"][0].get<int>()) << "not on page 1";
}

// The joypads for real: tools/facematch-joypad-sim (a private bus, the fake BlueZ and one
// simulated joypad) beside the game, which reaches it with --bluez-bus.
namespace {

class JoypadSim {
public:
    JoypadSim(const fs::path& work, const std::string& kind) {
        int in[2];
        if (::pipe(in) != 0) return;
        log_ = work / ("sim-" + kind + "-" + std::to_string(++started_) + ".log");
        fs::remove(log_);
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(in[0], 0);
            ::close(in[1]);
            FILE* f = std::fopen(log_.c_str(), "w");
            if (f) dup2(fileno(f), 1);
            std::string tool = std::string(FACEMATCH_SOURCE_DIR) + "/tools/facematch-joypad-sim";
            // Keep-alives come from the test, so that it can let the joypad fall silent.
            execl(tool.c_str(), tool.c_str(), "--kind", kind.c_str(), "--keepalive", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(in[0]);
        in_ = in[1];
        for (int i = 0; i < 200 && address_.empty(); ++i) {
            std::ifstream log(log_);
            for (std::string line; std::getline(log, line);)
                if (line.rfind("D-Bus address: ", 0) == 0) address_ = line.substr(15, line.find_last_not_of("\r\n") - 14);
            if (address_.empty()) std::this_thread::sleep_for(50ms);
        }
    }
    ~JoypadSim() {
        Silence();
        if (in_ >= 0) ::close(in_);
        Stop(pid_);
    }
    const std::string& Address() const { return address_; }
    // One message from the joypad.
    void Say(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string line = text + "\n";
        if (in_ >= 0 && ::write(in_, line.data(), line.size()) < 0) {
        }
    }
    // A keep-alive every second until Silence().
    void KeepAlive() {
        talking_ = true;
        keeper_ = std::thread([this] {
            while (talking_) {
                Say("K");
                for (int i = 0; i < 10 && talking_; ++i) std::this_thread::sleep_for(100ms);
            }
        });
    }
    void Silence() {
        talking_ = false;
        if (keeper_.joinable()) keeper_.join();
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int in_ = -1;
    std::string address_;
    std::mutex mutex_;
    std::atomic<bool> talking_{false};
    std::thread keeper_;
    static inline int started_ = 0;
};

bool HaveBusTools() { return Have("dbus-daemon") && fs::exists("/usr/bin/python3"); }

// A first run that creates "Ada", picks the simulated Nordic joypad from the list and goes on
// to the menu once it is connected and subscribed.
void PairNordicToTheMenu(Session& s) {
    const std::string list = "canvas_findDevice/card/group_nordic/group_searchingDevice/group_middle/group_panelDeviceList";
    ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(s, "english", "Ada", "owl"));
    ASSERT_TRUE(s.Click("canvas_selectDevice/card/btn_SearchingDevice_nordic"));
    ASSERT_TRUE(s.WaitFor(list + "/content/btn_OnPeripheralSelected/TextName", 20s, "Vesper-01")) << "not listed";
    ASSERT_TRUE(s.Click(list + "/content/btn_OnPeripheralSelected"));
    ASSERT_TRUE(s.WaitFor("canvas_findDevice/card/group_nordic/group_connectedDevice", 20s)) << "no connection";
    ASSERT_TRUE(s.Click("canvas_findDevice/card/group_nordic/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu"));
    std::this_thread::sleep_for(1500ms);  // the subscription follows the connection by a second
}

// Starts stage 1 from the menu, through the tutorial's two pages when a first game shows them.
void StartStageOne(Session& s) {
    ASSERT_TRUE(s.Click("canvas_mainMenu/group_stages/btn_SelectStage_1"));
    if (s.WaitFor(scenes::tutorial::kResume1Path, 5s)) {
        ASSERT_NO_FATAL_FAILURE(ThroughTheTutorial(s));
    }
}

// Plays stage 1 from the menu to the result, every answer sent by the joypad.
void PlayStageOneByJoypad(Session& s, JoypadSim& sim, const char* same, const char* different) {
    ASSERT_NO_FATAL_FAILURE(StartStageOne(s));
    ASSERT_NO_FATAL_FAILURE(
        PlayTenRounds(s, "the joypad's answer in round", [&](int round) { sim.Say(round % 2 ? same : different); }));
    ASSERT_TRUE(s.WaitFor("canvas_gamePlay/group_result/card_result/label_resultCorrect", 10s));
}

json OneRecordOf(const fs::path& data, const std::string& name) {
    int status = -1;
    std::string dump = Shell(std::string(FACEMATCH_SAVE_EXE) + " dump " + (data / "playerInfo.dat").string(), &status);
    EXPECT_EQ(status, 0) << dump;
    json store = json::parse(dump, nullptr, false);
    EXPECT_TRUE(store.is_array() && store.size() == 1u) << dump;
    if (!store.is_array() || store.empty()) return {};
    EXPECT_EQ(store[0]["name"], name);
    EXPECT_EQ(store[0]["records"].size(), 1u);
    return store[0]["records"].empty() ? json{} : store[0]["records"][0];
}

class JoypadEndToEnd : public EndToEnd {};

}  // namespace

TEST_F(JoypadEndToEnd, Esp32JoypadPairsPlaysAndIsLost) {
    if (!HaveBusTools()) GTEST_SKIP() << "dbus-daemon and python3-dbusmock are installed by scripts/setup";
    fs::path data = work_ / "data";
    JoypadSim sim(work_, "esp32");
    ASSERT_FALSE(sim.Address().empty()) << "the simulator did not start";
    Session s(work_, data, display_, {}, "1280x720", "160", {"--bluez-bus", sim.Address()});
    ASSERT_TRUE(s.WindowUp());
    ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(s, "english", "Ada", "owl"));
    ASSERT_TRUE(s.Click("canvas_selectDevice/card/btn_SearchingDevice_esp32"));
    sim.KeepAlive();
    ASSERT_TRUE(s.WaitFor("canvas_findDevice/card/group_esp32/group_connectedDevice", 20s)) << "the joypad did not connect";
    EXPECT_TRUE(s.WaitFor("canvas_findDevice/card/group_esp32/group_connectedDevice/group_middle/lb_firmware", 10s,
                          "Firmware version: 1.4.2"));
    ASSERT_TRUE(s.Click("canvas_findDevice/card/group_esp32/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu"));
    ASSERT_TRUE(s.WaitFor("canvas_mainMenu/group_joypadStatus/group_bluetoothStatus_landscape", 5s, ""));
    PlayStageOneByJoypad(s, sim, "T", "F");
    json record = OneRecordOf(data, "Ada");
    EXPECT_EQ(record["count_correct"].get<int>() + record["count_incorrect"].get<int>(), 10);
    // The joypad falls silent: the watchdog lets it go and the warning says so.
    sim.Silence();
    ASSERT_TRUE(s.WaitFor("Canvas_disconnectBluetoothWarning/card/btn_ClickToClose", 10s)) << "no lost-joypad warning";
    ASSERT_TRUE(s.Click("Canvas_disconnectBluetoothWarning/card/btn_ClickToClose"));
    ASSERT_TRUE(s.Click(scenes::game_play::kBackPath));
    EXPECT_TRUE(
        s.WaitFor("canvas_mainMenu/group_joypadStatus/group_bluetoothStatus_landscape/"
                  "btn_bluetoothStatus_landscape/label_status",
                  5s, "Not connected"));
}

TEST_F(JoypadEndToEnd, NordicJoypadIsPickedPlaysAndIsRememberedNextRun) {
    if (!HaveBusTools()) GTEST_SKIP() << "dbus-daemon and python3-dbusmock are installed by scripts/setup";
    fs::path data = work_ / "data";
    {
        JoypadSim sim(work_, "nordic");
        ASSERT_FALSE(sim.Address().empty()) << "the simulator did not start";
        Session s(work_, data, display_, {}, "1280x720", "160", {"--bluez-bus", sim.Address()});
        ASSERT_TRUE(s.WindowUp());
        ASSERT_NO_FATAL_FAILURE(PairNordicToTheMenu(s));
        PlayStageOneByJoypad(s, sim, "A", "S");
    }
    json record = OneRecordOf(data, "Ada");
    EXPECT_EQ(record["count_correct"].get<int>() + record["count_incorrect"].get<int>(), 10);
    std::ifstream settingsFile(data / "settings.json");
    json settings = json::parse(settingsFile, nullptr, false);
    EXPECT_EQ(settings.value("deviceName", ""), "Vesper-01");
    EXPECT_FALSE(settings.value("address", "").empty());

    // The next run, the joypad switched on again: the menu's status button reconnects to the
    // remembered joypad, no list.
    JoypadSim sim(work_, "nordic");
    ASSERT_FALSE(sim.Address().empty()) << "the simulator did not start";
    Session again(work_, data, display_, {}, "1280x720", "160", {"--bluez-bus", sim.Address()});
    ASSERT_TRUE(again.WindowUp());
    ASSERT_TRUE(
        again.Click("canvas_mainMenu/group_joypadStatus/group_bluetoothStatus_landscape/btn_bluetoothStatus_landscape"));
    ASSERT_TRUE(again.WaitFor("canvas_findDevice/card/group_nordic/group_findingDevice", 5s));
    ASSERT_TRUE(again.WaitFor("canvas_findDevice/card/group_nordic/group_connectedDevice", 20s)) << "no reconnection";
    EXPECT_FALSE(again.Find("canvas_findDevice/card/group_nordic/group_searchingDevice"));
}

TEST_F(JoypadEndToEnd, ALostNordicJoypadIsToldWithinASecondAndTheRoundsTimeLeavesThePauseOut) {
    if (!HaveBusTools()) GTEST_SKIP() << "dbus-daemon and python3-dbusmock are installed by scripts/setup";
    fs::path data = work_ / "data";
    const std::string warning = "Canvas_disconnectBluetoothWarning/card/btn_ClickToClose";
    auto sim = std::make_unique<JoypadSim>(work_, "nordic");
    ASSERT_FALSE(sim->Address().empty()) << "the simulator did not start";
    Session s(work_, data, display_, {}, "1280x720", "160", {"--bluez-bus", sim->Address()});
    ASSERT_TRUE(s.WindowUp());
    ASSERT_NO_FATAL_FAILURE(PairNordicToTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(StartStageOne(s));
    constexpr auto kPause = 4s;
    auto answer = [&](int round) {
        if (round < 3) {
            ASSERT_TRUE(sim);
            sim->Say(round % 2 ? "A" : "S");
        } else {
            s.Key(round % 2 ? "a" : "s");
        }
    };
    auto roundCame = [&](int round) {
        if (round != 3) return;
        // The joypad goes away mid-round: the warning is up within a second, the round waits.
        std::this_thread::sleep_for(300ms);
        const auto stopped = std::chrono::steady_clock::now();
        sim.reset();
        const auto simGone = std::chrono::steady_clock::now();
        ASSERT_TRUE(s.WaitFor(warning, 1s)) << "no lost-joypad warning within a second";
        std::printf(
            "the simulator took %lld ms to end; the warning was in the UI tree %lld ms after it ended\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(simGone - stopped).count()),
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - simGone).count()));
        std::this_thread::sleep_for(kPause);
        ASSERT_TRUE(s.Click(warning));
        ASSERT_TRUE(s.WaitFor("canvas_gamePlay/group_game/btn_correct", 5s));
    };
    ASSERT_NO_FATAL_FAILURE(PlayTenRounds(s, "the answer in round", answer, roundCame));
    ASSERT_TRUE(s.WaitFor("canvas_gamePlay/group_result/card_result/label_resultCorrect", 10s));
    json record = OneRecordOf(data, "Ada");
    ASSERT_TRUE(record.contains("timeSpent") && record["timeSpent"].size() == 10u) << record.dump();
    const double third = record["timeSpent"][2].get<double>();
    std::printf("round 3 recorded %.2f s with a %lld s pause under the warning\n", third,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kPause).count()));
    EXPECT_LT(third, std::chrono::duration<double>(kPause).count()) << "the pause under the warning was counted";
    ASSERT_TRUE(s.Click(scenes::game_play::kBackPath));
    EXPECT_TRUE(
        s.WaitFor("canvas_mainMenu/group_joypadStatus/group_bluetoothStatus_landscape/"
                  "btn_bluetoothStatus_landscape/label_status",
                  5s, "Not connected"));
}

// Back in the middle of a game asks first; the answer keys do nothing while it asks; the
// player plays on, then asks again by the Escape key and leaves: the game is not kept.
TEST_F(EndToEnd, BackDuringAGameAsksFirst) {
    fs::path data = work_ / "data";
    Session s(work_, data, display_);
    ASSERT_TRUE(s.WindowUp()) << "the game window did not appear";
    ASSERT_NO_FATAL_FAILURE(FirstPlayerToTheMenu(s, "english", "Ada", "owl"));
    ASSERT_TRUE(s.Click("canvas_mainMenu/group_stages/btn_SelectStage_1"));
    ASSERT_NO_FATAL_FAILURE(ThroughTheTutorial(s));
    ASSERT_TRUE(s.WaitFor("canvas_gamePlay/group_game/btn_correct", 10s));
    ASSERT_EQ(RoundShown(s), 1);

    const std::string question = "canvas_gamePlay/popup_leaveGame/card/label_message";
    ASSERT_TRUE(s.Click(scenes::game_play::kBackPath));
    ASSERT_TRUE(s.WaitFor(question, 5s, "Leave this game?")) << "Back left without asking";
    s.Key("a");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(RoundShown(s), 1) << "an answer was taken while the question was up";
    ASSERT_TRUE(s.Click("canvas_gamePlay/popup_leaveGame/card/btn_KeepPlaying"));
    for (auto until = std::chrono::steady_clock::now() + 5s; s.Find(question) && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(s.Find(question));
    s.Key("a");
    EXPECT_TRUE(AnswerTaken(s, 1)) << "the game did not go on";

    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor(question, 5s, "Leave this game?")) << "Escape left without asking";
    ASSERT_TRUE(s.Click("canvas_gamePlay/popup_leaveGame/card/btn_LeaveGame"));
    ASSERT_TRUE(s.WaitFor("canvas_mainMenu/group_stages/btn_SelectStage_1", 5s));
    int status = -1;
    std::string dump = Shell(std::string(FACEMATCH_SAVE_EXE) + " dump " + (data / "playerInfo.dat").string(), &status);
    ASSERT_EQ(status, 0) << dump;
    json store = json::parse(dump);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_TRUE(store[0]["records"].empty()) << "the left game was kept";
}
