// A player's first game, end to end: a fresh data folder, the real program in a real X window,
// real key presses and mouse clicks, and the save file read back with facematch-save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    Session(const fs::path& work, const fs::path& data, int display) : work_(work), display_(display) {
        tree_ = work / "ui-tree.json";
        fs::remove(tree_);
        env_ = {"DISPLAY=:" + std::to_string(display), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
        game_ = Spawn({FACEMATCH_EXE, "--screen", "1280x720", "--dpi", "160", "--data-dir", data.string(),
                       "--ui-tree", tree_.string()},
                      env_, work / ("game-" + std::to_string(++runs_) + ".log"));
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
    void Key(const std::string& k) { Xdo("key --window " + window_ + " " + k); }
    void Type(const std::string& t, int delayMs = 60) {
        Xdo("type --window " + window_ + " --delay " + std::to_string(delayMs) + " '" + t + "'");
    }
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
    const char* correctWord;  // the result line's word in that language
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
        if (!HasFailure()) fs::remove_all(work_);
        else std::fprintf(stderr, "logs and UI trees kept in %s\n", work_.c_str());
    }
    fs::path work_;
    int display_ = 0;
    pid_t xvfb_ = -1;
};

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

}  // namespace

TEST_P(EndToEnd, FirstGameIsPlayedAndSaved) {
    const Player& player = GetParam();
    fs::path data = work_ / "data";
    std::vector<std::string> barCorrect, barIncorrect, dateLabels;  // as "My results" showed them
    {
        Session s(work_, data, display_);
        ASSERT_TRUE(s.WindowUp()) << "the game window did not appear";

        ASSERT_TRUE(s.Click(std::string("canvas_chooseLanguage/btn_LoadLocalizedText_") + player.language));
        ASSERT_TRUE(s.WaitFor("canvas_createAccount/group_form/txt_username", 20s)) << "no create-account screen";
        ASSERT_TRUE(s.Click("canvas_createAccount/group_form/txt_username"));
        const bool typed = s.TypeChecked("canvas_createAccount/group_form/txt_username", player.name);
        ASSERT_TRUE(typed) << "the typed name did not arrive";
        ASSERT_TRUE(s.Click("canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar"));
        auto grid = s.WaitFor("canvas_createAccount/group_selectAvatar/card/grid");
        ASSERT_TRUE(grid);
        std::string firstAvatar;
        json tree = s.Tree();
        for (const auto& e : tree["elements"]) {
            std::string p = e["path"];
            if (p.rfind("canvas_createAccount/group_selectAvatar/card/grid/btn_SelectAvatar_", 0) == 0) {
                firstAvatar = p;
                break;
            }
        }
        ASSERT_FALSE(firstAvatar.empty()) << "no avatar pictures offered";
        ASSERT_TRUE(s.Click(firstAvatar));
        ASSERT_TRUE(s.Click("canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount"));

        ASSERT_TRUE(s.Click("canvas_selectDevice/card/btn_skip")) << "no joypad offer after the first profile";
        ASSERT_TRUE(s.Click("canvas_mainMenu/group_stages/btn_SelectStage_1"));

        // A first run: the tutorial pauses the game before the countdown and at the first face.
        ASSERT_TRUE(s.Click("canvas_tutorial/page_1/card/btn_ResumeGame"));
        ASSERT_TRUE(s.WaitFor("canvas_tutorial/page_2/card/btn_ResumeGame", 15s)) << "no second tutorial page";
        ASSERT_TRUE(s.Click("canvas_tutorial/page_2/card/btn_ResumeGame"));

        // Every round by key, but the third by a click on the "Same" button.
        const char* keys[] = {"a", "s"};
        for (int round = 1; round <= 10; ++round) {
            auto until = std::chrono::steady_clock::now() + 10s;
            while (RoundShown(s) < round && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
            ASSERT_GE(RoundShown(s), round) << "round " << round << " did not come";
            // An answer given while the face still changes is ignored, as a player's would be;
            // on a loaded machine that moment can last longer, so answer again until it counts.
            bool counted = false;
            for (int attempt = 0; attempt < 4 && !counted; ++attempt) {
                std::this_thread::sleep_for(250ms);
                if (round == 3)
                    ASSERT_TRUE(s.Click("canvas_gamePlay/group_game/btn_correct"));
                else
                    s.Key(keys[round % 2]);
                auto next = std::chrono::steady_clock::now() + 3s;
                while (std::chrono::steady_clock::now() < next) {
                    if (RoundShown(s) > round || s.Find("canvas_gamePlay/group_result")) {
                        counted = true;
                        break;
                    }
                    std::this_thread::sleep_for(50ms);
                }
            }
            ASSERT_TRUE(counted) << "the answer of round " << round << " was not taken";
        }
        auto result = s.WaitFor("canvas_gamePlay/group_result/card_result/label_resultCorrect", 10s);
        ASSERT_TRUE(result) << "no result";
        EXPECT_NE((*result)["text"].get<std::string>().find(player.correctWord), std::string::npos);

        // "My results" from the menu: the timeline shows this game as its one bar.
        ASSERT_TRUE(s.Click("canvas_gamePlay/group_result/card_result/btn_MoveToNextStage_canvas_mainMenu"));
        ASSERT_TRUE(s.Click("canvas_mainMenu/group_tools/btn_MoveToNextStage_canvas_graph"));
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
    }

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
    ASSERT_TRUE(s.Click(std::string("canvas_chooseLanguage/btn_LoadLocalizedText_") + player.language));
    const std::string field = "canvas_createAccount/group_form/txt_username";
    ASSERT_TRUE(s.WaitFor(field, 20s)) << "no create-account screen";
    ASSERT_TRUE(s.Click(field));
    // xclip serves the clipboard until the X server goes at the end of the test.
    auto copy = [&](const std::string& text) {
        const fs::path file = work_ / "clipboard.txt";
        std::ofstream(file, std::ios::binary) << text;
        Shell("DISPLAY=:" + std::to_string(display_) + " xclip -selection clipboard -i " + file.string() +
              " >/dev/null 2>&1");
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
                         ::testing::Values(Player{"english", "Ada", "Correct"}, Player{"thai", "สมศรี", "ตอบถูก"}),
                         [](const ::testing::TestParamInfo<Player>& info) { return std::string(info.param.language); });
