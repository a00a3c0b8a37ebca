// facematch-save as players and support run it: dump, build, check, csv and restore, good input and bad.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../profiles/process.hpp"
#include "profiles/data_folder_lock.hpp"
#include "profiles/save_file.hpp"

namespace {

namespace fs = std::filesystem;
using profiles_testing::ProcessResult;
using profiles_testing::RunProcess;

// Gives each test a folder of its own and runs the real program as a separate process, so exit
// status, output and files are seen as a user would see them.
class FacematchSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("facematch-save-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of an earlier run are cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Puts the program's path in front of the arguments; input becomes its standard input, which
    // build reads when its source is "-".
    static ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), FACEMATCH_SAVE);
        return RunProcess(args, input);
    }
    static std::string Fixture(const std::string& name) {
        return std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name;
    }
    // Binary mode keeps the bytes as they are, since stores are compared byte for byte.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next program starts.
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    // One clear line on standard error and a failing status, never a crash.
    static void ExpectOneErrorLine(const ProcessResult& r, const std::string& part) {
        // Status 1 means that the work failed; wrong use has status 2. Counting exactly one
        // newline also rules out a second message or a stack trace.
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.starts_with("facematch-save: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }

    fs::path dir_;
};

// The exact text that dump prints, spaces and final newline included. Player 3 stands before
// player 1 and the same record appears twice, so sorting or merging would show; a null avatar and
// an empty list of records are kept apart.
constexpr const char* kMonoStoreJson = R"([
  {
    "id": 3,
    "name": "bob",
    "avatarName": "cat",
    "records": [
      {"date": "03/02/2024 10:00:00", "imgInit": "f1", "count_correct": 1, "count_incorrect": 1, "timeSpent": [1.5, 2], "correctAnswer": [true, false], "imgUsed": ["a", "b"]},
      {"date": "03/02/2024 10:00:00", "imgInit": "f1", "count_correct": 1, "count_incorrect": 1, "timeSpent": [1.5, 2], "correctAnswer": [true, false], "imgUsed": ["a", "b"]}
    ]
  },
  {
    "id": 1,
    "name": "x",
    "avatarName": null,
    "records": []
  }
]
)";

TEST_F(FacematchSave, DumpPrintsTheStoreInTheFilesSequence) {
    const auto r = Run({"dump", Fixture("mono_store.bin")});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, kMonoStoreJson);
    EXPECT_EQ(Run({"dump", Fixture("mono_empty_store.bin")}).out, "[]\n");
}

// The input is written in dump's own layout, so build followed by dump must give it back byte for
// byte. It holds the limits of 32-bit integers, the smallest and largest floats (1e-45 and
// 3.4028235e+38), negative zero, the three values JSON has no number for, which travel as text,
// non-ASCII names, and null beside empty.
TEST_F(FacematchSave, DumpAndBuildRoundTripEveryKindOfValue) {
    const std::string json = R"([
  {
    "id": 2147483647,
    "name": "สมชาย \"😀\" \\ tab\t",
    "avatarName": "แมว",
    "records": [
      {"date": null, "imgInit": null, "count_correct": -2147483648, "count_incorrect": 2147483647, "timeSpent": ["NaN", "Infinity", "-Infinity", -0.0, 1e-45, 3.4028235e+38, 7.038531e-26, 0.1, 16777216], "correctAnswer": [true, false], "imgUsed": ["", null, "face_01", null]},
      {"date": "03/01/2024 09:00:00", "imgInit": "f", "count_correct": 0, "count_incorrect": 0, "timeSpent": null, "correctAnswer": null, "imgUsed": null}
    ]
  },
  {
    "id": -1,
    "name": null,
    "avatarName": null,
    "records": null
  }
]
)";
    Write(dir_ / "in.json", json);
    const auto built = Run({"build", (dir_ / "in.json").string(), (dir_ / "out.dat").string()});
    ASSERT_EQ(built.exit_code, 0) << built.err;
    EXPECT_EQ(built.out, "wrote " + (dir_ / "out.dat").string() + ": 2 profiles, 2 records\n");
    const auto dumped = Run({"dump", (dir_ / "out.dat").string()});
    EXPECT_EQ(dumped.exit_code, 0);
    EXPECT_EQ(dumped.out, json);

    // From standard input too, and a dump of Mono's file builds back to the same dump.
    const auto again = Run({"build", "-", (dir_ / "mono.dat").string()}, kMonoStoreJson);
    // This input comes from a store that the dump test reads from a file, so the way from file to
    // JSON to file is closed as well.
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(Run({"dump", (dir_ / "mono.dat").string()}).out, kMonoStoreJson);
}

TEST_F(FacematchSave, BuildRefusesJsonThatDoesNotFitAndWritesNothing) {
    // A valid record; cases replace one list in it. The length given to replace must match the
    // text searched for: "timeSpent": [] is 15 characters long with its quotes.
    const std::string record =
        R"({"date": null, "imgInit": null, "count_correct": 0, "count_incorrect": 0, "timeSpent": [], "correctAnswer": [], "imgUsed": []})";
    // Pastes rest in directly after the records key, so a case can give a wrong value or, as with
    // [] , "extra": 1, add another key.
    auto profile = [&](const std::string& id, const std::string& rest) {
        return "[{\"id\": " + id + ", \"name\": \"a\", \"avatarName\": \"b\", \"records\": " + rest + "}]";
    };
    struct Case {
        std::string json;
        const char* error;
    };
    // Numbers fail at different limits: 1e400 is too big for a double and stops the parser, while
    // 1e39 parses but exceeds a 32-bit float. 2147483648 and -2147483649 are each one past the
    // integer range. The substr calls strip the outer brackets of two equal profiles to join them
    // in one array, which makes id 1 appear twice.
    const std::vector<Case> cases = {
        {"[{\"id\": 1,", "malformed JSON"},
        {"[1e400]", "number overflow parsing '1e400'"},
        {profile("1",
                 "[" + std::string(record).replace(record.find("\"timeSpent\": []"), 15, "\"timeSpent\": [-1e400]") + "]"),
         "number overflow"},
        {"{}", "not an array of profiles"},
        {"[{\"id\": 1, \"name\": \"a\", \"avatarName\": \"b\"}]", "lacks the key \"records\""},
        {profile("1", "[] , \"extra\": 1"), "unknown key \"extra\""},
        {profile("\"1\"", "[]"), "id is not a 32-bit integer"},
        {profile("2147483648", "[]"), "beyond a 32-bit integer"},
        {profile("-2147483649", "[]"), "beyond a 32-bit integer"},
        {profile("1.5", "[]"), "not a 32-bit integer"},
        {"[" + profile("1", "[]").substr(1, profile("1", "[]").size() - 2) + "," +
             profile("1", "[]").substr(1, profile("1", "[]").size() - 2) + "]",
         "id 1 appears twice"},
        {profile("1", "{}"), "records is neither an array nor null"},
        {profile("1", "[" + std::string(record).replace(record.find("\"timeSpent\": []"), 15, "\"timeSpent\": [1e39]") + "]"),
         "beyond the range of a 32-bit float"},
        {profile("1",
                 "[" + std::string(record).replace(record.find("\"timeSpent\": []"), 15, "\"timeSpent\": [\"fast\"]") + "]"),
         "the text \"fast\", not a number"},
        {profile("1",
                 "[" + std::string(record).replace(record.find("\"correctAnswer\": []"), 19, "\"correctAnswer\": [1]") + "]"),
         "is not true or false"},
        {profile("1", "[" + std::string(record).replace(record.find("\"imgUsed\": []"), 13, "\"imgUsed\": [7]") + "]"),
         "imgUsed[0] is neither a text nor null"},
    };
    // All cases aim at the same output path, so a file left by any of them would be caught at
    // once.
    for (const auto& c : cases) {
        const auto r = Run({"build", "-", (dir_ / "out.dat").string()}, c.json);
        ExpectOneErrorLine(r, c.error);
        EXPECT_FALSE(fs::exists(dir_ / "out.dat")) << c.json;
    }
    ExpectOneErrorLine(Run({"build", (dir_ / "missing.json").string(), (dir_ / "out.dat").string()}), "No such file");
}

// check gives its verdict on standard output even when the file does not load, and the status
// tells the two apart; dump and csv report the same reason as one line on standard error.
TEST_F(FacematchSave, CheckSaysWhetherTheFileLoadsAndWhatItHolds) {
    const std::string store = Fixture("mono_store.bin");
    const auto good = Run({"check", store});
    EXPECT_EQ(good.exit_code, 0);
    EXPECT_EQ(good.out, store + ": loads: 2 profiles, 2 records\n");

    const std::string bytes = Read(store);
    // Half of a good store starts as a valid stream and then ends too early.
    Write(dir_ / "cut.dat", bytes.substr(0, bytes.size() / 2));
    struct Case {
        std::string file;
        const char* reason;
    };
    // Four ways to fail: a cut stream, a readable stream with another kind of root object, no
    // file, and a folder in place of a file.
    for (const Case& c :
         {Case{(dir_ / "cut.dat").string(), "not a readable MS-NRBF stream: truncated"},
          Case{Fixture("mono_zoo.bin"), "the root object is a Zoo"},
          Case{(dir_ / "absent.dat").string(), "No such file or directory"}, Case{dir_.string(), "not a regular file"}}) {
        const auto r = Run({"check", c.file});
        EXPECT_EQ(r.exit_code, 1) << c.file;
        EXPECT_TRUE(r.out.starts_with(c.file + ": does not load: ")) << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        ExpectOneErrorLine(Run({"dump", c.file}), c.reason);
        ExpectOneErrorLine(Run({"csv", c.file}), c.reason);
    }
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
// here. The tool has to look at the kind of file and refuse without waiting.
TEST_F(FacematchSave, AFifoIsRefusedAtOnceNotWaitedOn) {
    const fs::path fifo = dir_ / "playerInfo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // restore reads the backup, so that path needs a FIFO of its own.
    ASSERT_EQ(::mkfifo(profiles::SaveFile::BackupPath(fifo).c_str(), 0644), 0);
    // `timeout` ends a tool that waits for a writer (status 124) instead of hanging the suite.
    const auto run = [](std::vector<std::string> args) {
        // Inserted in front of everything, so timeout runs the tool and passes its status on; a
        // wait of 10 seconds would give 124 and fail the checks for 1.
        args.insert(args.begin(), {"/usr/bin/timeout", "10", FACEMATCH_SAVE});
        return RunProcess(args);
    };
    const auto check = run({"check", fifo.string()});
    EXPECT_EQ(check.exit_code, 1);
    EXPECT_EQ(check.out, fifo.string() + ": does not load: not a regular file: " + fifo.string() + "\n");
    ExpectOneErrorLine(run({"dump", fifo.string()}), "not a regular file");
    ExpectOneErrorLine(run({"csv", fifo.string()}), "not a regular file");
    // Here the FIFO is the JSON input, not a store: build must refuse it as well.
    ExpectOneErrorLine(run({"build", fifo.string(), (dir_ / "out.dat").string()}), "not a regular file");
    ExpectOneErrorLine(run({"restore", dir_.string()}), "no backup to restore: not a regular file");
}

// The repeated record gives repeated lines, so csv does not merge equal games.
TEST_F(FacematchSave, CsvHasOneLinePerAnsweredRound) {
    EXPECT_EQ(Run({"csv", Fixture("mono_store.bin")}).out,
              "player_id,name,date,round,face,seconds,correct\r\n"
              "3,bob,03/02/2024 10:00:00,1,a,1.5,true\r\n"
              "3,bob,03/02/2024 10:00:00,2,b,2,false\r\n"
              "3,bob,03/02/2024 10:00:00,1,a,1.5,true\r\n"
              "3,bob,03/02/2024 10:00:00,2,b,2,false\r\n");
    // The lists differ in length on purpose: two times, three answers, one picture. Two lines come
    // out: the second has an empty face, and the third answer has no time and so no line. The
    // second record has no times at all and adds nothing. The name needs quotes for its comma, and
    // its own quotes are doubled.
    const std::string json = R"([{"id": 4, "name": "Smith, \"Jo\"", "avatarName": null, "records": [
      {"date": "d", "imgInit": null, "count_correct": 0, "count_incorrect": 0, "timeSpent": [0.25, 3], "correctAnswer": [false, true, true], "imgUsed": ["x"]},
      {"date": "e", "imgInit": null, "count_correct": 0, "count_incorrect": 0, "timeSpent": null, "correctAnswer": [true], "imgUsed": ["y"]}]}])";
    ASSERT_EQ(Run({"build", "-", (dir_ / "s.dat").string()}, json).exit_code, 0);
    EXPECT_EQ(Run({"csv", (dir_ / "s.dat").string()}).out,
              "player_id,name,date,round,face,seconds,correct\r\n"
              "4,\"Smith, \"\"Jo\"\"\",d,1,x,0.25,false\r\n"
              "4,\"Smith, \"\"Jo\"\"\",d,2,,3,true\r\n");
}

// The mark is judged after leading blanks, so " =1" is changed too, with the apostrophe put before
// the blanks. Full-width forms of = + - @ count like the plain ones, while a mark further inside,
// as in a=1, is left alone.
TEST_F(FacematchSave, CsvCellsThatASpreadsheetWouldRunAsFormulasGetALeadingApostrophe) {
    struct Case {
        const char* name;  // as JSON text
        const char* cell;  // as the CSV holds it
    };
    for (const Case& c :
         {Case{"=1+2", "'=1+2"}, Case{"+1", "'+1"}, Case{"-2", "'-2"}, Case{"@SUM(A1)", "'@SUM(A1)"}, Case{"\\t=1", "'\t=1"},
          Case{"\\r=1", "'=1"}, Case{"=HYPERLINK(\\\"x\\\",1)", "\"'=HYPERLINK(\"\"x\"\",1)\""}, Case{"a=1", "a=1"},
          Case{" =1", "' =1"}, Case{"  \\t +1", "'  \t +1"}, Case{"\u00a0@x", "'\u00a0@x"}, Case{"\uff1d1+2", "'\uff1d1+2"},
          Case{"\uff0b1", "'\uff0b1"}, Case{"\uff0d1", "'\uff0d1"}, Case{"\uff20A1", "'\uff20A1"},
          Case{"a\uff1d1", "a\uff1d1"}, Case{" a", " a"}, Case{"", ""},
          // Control characters but the tab are dropped, then the rest is judged.
          Case{"A\\u0000n\\u001b[31mn\\u007f", "An[31mn"}, Case{"\\n=1", "'=1"}, Case{"x\\u0085y", "xy"},
          Case{"a\\r\\nb", "ab"}}) {
        SCOPED_TRACE(c.name);
        // The name is pasted in as JSON source, so a case written \\t in C++ reaches the tool as a
        // JSON escape. The date and the face also begin with a mark, to cover the other text
        // columns.
        const std::string json = std::string(R"([{"id": 4, "name": ")") + c.name + R"(", "avatarName": null, "records": [
          {"date": "-d", "imgInit": null, "count_correct": 0, "count_incorrect": 0, "timeSpent": [-0.5], "correctAnswer": [true], "imgUsed": ["=f"]}]}])";
        const auto built = Run({"build", "-", (dir_ / "s.dat").string()}, json);
        ASSERT_EQ(built.exit_code, 0) << built.err;
        // The negative time stays a bare -0.5: only text cells get the apostrophe, so numbers
        // remain numbers.
        EXPECT_EQ(Run({"csv", (dir_ / "s.dat").string()}).out,
                  std::string("player_id,name,date,round,face,seconds,correct\r\n") + "4," + c.cell +
                      ",'-d,1,'=f,-0.5,true\r\n");
        // Both files go, so that each case builds into an empty folder and does not depend on the
        // store or backup of the case before.
        fs::remove(dir_ / "s.dat");
        fs::remove(profiles::SaveFile::BackupPath(dir_ / "s.dat"));
    }
}

TEST_F(FacematchSave, RestorePutsTheBackupBackAndKeepsTheFileItReplaces) {
    const fs::path file = dir_ / "playerInfo.dat";
    // With an empty folder restore must fail, not create anything.
    ExpectOneErrorLine(Run({"restore", dir_.string()}), "no backup to restore");

    ASSERT_EQ(Run({"build", "-", file.string()}, kMonoStoreJson).exit_code, 0);
    ASSERT_EQ(Run({"build", "-", file.string()}, "[]").exit_code, 0);  // the store above becomes the backup
    // The backup holds the two profiles and the current file the empty list; both are kept as
    // bytes to show below that they changed places without being rewritten.
    const std::string older = Read(profiles::SaveFile::BackupPath(file));
    const std::string newer = Read(file);

    const auto r = Run({"restore", dir_.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("restored " + file.string() + " from playerInfo.dat.bak: 2 profiles, 2 records"), std::string::npos)
        << r.out;
    EXPECT_EQ(Read(file), older);
    std::vector<fs::path> replaced;
    // The kept file's name has a changing ending, so it is found by its prefix. Exactly one must
    // exist, with the bytes of the store that was replaced.
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().filename().string().starts_with("playerInfo.dat.replaced-")) replaced.push_back(e.path());
    }
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(Read(replaced[0]), newer);
    EXPECT_NE(r.out.find("kept the current file as " + replaced[0].string()), std::string::npos) << r.out;

    // The backup lacks the newest player: the default player becomes one it holds.
    const fs::path settings = dir_ / "settings.json";
    struct Case {
        const char* name;
        std::string before;  // settings.json before the restore; empty: none
        std::string after;
    };
    // The replacement is the first profile of the backup, 3 (bob), not the lowest id, which would
    // be 1. An id written as the text "1" is not accepted although the backup holds player 1. The
    // language key shows that other settings survive.
    const std::vector<Case> cases{
        {"an id the backup lacks", "{\n  \"id\": 7,\n  \"language\": \"thai\"\n}\n",
         "{\n  \"id\": 3,\n  \"language\": \"thai\"\n}\n"},
        {"an id stored as text", "{\n  \"id\": \"1\"\n}\n", "{\n  \"id\": 3\n}\n"},
        {"no settings at all", "", "{\n  \"id\": 3\n}\n"},
        {"an id the backup holds stays", "{\n  \"id\": 1\n}\n", "{\n  \"id\": 1\n}\n"},
    };
    for (const Case& c : cases) {
        // The restore of the previous round used the files up, so both builds run again: the first
        // writes the two profiles, the second pushes them into the backup.
        ASSERT_EQ(Run({"build", "-", file.string()}, kMonoStoreJson).exit_code, 0);
        ASSERT_EQ(Run({"build", "-", file.string()}, "[]").exit_code, 0);
        // Removed each time so that the case without settings really starts with none.
        fs::remove(settings);
        if (!c.before.empty()) Write(settings, c.before);
        const auto restored = Run({"restore", dir_.string()});
        ASSERT_EQ(restored.exit_code, 0) << c.name << ": " << restored.err;
        EXPECT_EQ(Read(settings), c.after) << c.name;
        // The tool has to announce a new default player only if it changed one, so the message is
        // not expected where before and after are equal.
        if (c.before != c.after) {
            EXPECT_NE(restored.out.find("the default player is now 3 (bob)"), std::string::npos)
                << c.name << ": " << restored.out;
        }
    }

    // A backup that does not load changes nothing.
    Write(profiles::SaveFile::BackupPath(file), "garbage");
    ExpectOneErrorLine(Run({"restore", dir_.string()}), "the backup does not load, nothing changed");
    // The last round of the loop restored the two profiles, so these bytes are what the refused
    // restore must leave in place.
    EXPECT_EQ(Read(file), older);
}

// Covers no command, a command without its file, an unknown command and build without a target.
// Status 2 sets wrong use apart from the status 1 of a failed task.
TEST_F(FacematchSave, WrongUseShowsTheUsage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"dump"}, {"frobnicate", "x"}, {"build", "x"}}) {
        const auto r = Run(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.starts_with("usage: facematch-save")) << r.err;
    }
}

}  // namespace

namespace {

// While a game holds the data folder, the writing commands refuse with the reason and change
// nothing; --force writes anyway; the reading commands work as ever.
TEST_F(FacematchSave, WritingCommandsRefuseWhileTheGameHoldsTheFolderUnlessForced) {
    // Two builds leave an empty list as the current store and the two profiles as its backup, so a
    // restore that goes through is sure to change the file.
    const fs::path file = dir_ / "playerInfo.dat";
    ASSERT_EQ(Run({"build", "-", file.string()}, kMonoStoreJson).exit_code, 0);
    ASSERT_EQ(Run({"build", "-", file.string()}, "[]").exit_code, 0);
    const std::string before = Read(file);
    // The test itself plays the game: the lock is held for as long as this optional has a value,
    // and the tool meets it from another process.
    std::optional<profiles::DataFolderLock> game;
    ASSERT_EQ(profiles::DataFolderLock::Take(dir_, game), profiles::DataFolderLock::Outcome::Taken);
    const std::vector<std::vector<std::string>> writing{{"restore", dir_.string()}, {"build", "-", file.string()}};
    for (const auto& command : writing) {
        SCOPED_TRACE(command[0]);
        // The JSON is there for build. It differs from the empty list in the file, so a write that
        // slipped through would change the bytes compared next.
        ExpectOneErrorLine(Run(command, kMonoStoreJson), "the game is already open on this folder");
        EXPECT_EQ(Read(file), before);
    }
    EXPECT_EQ(Run({"check", file.string()}).exit_code, 0);
    const auto forced = Run({"restore", dir_.string(), "--force"});
    EXPECT_EQ(forced.exit_code, 0) << forced.err;
    // The forced restore took effect: the two profiles replaced the empty list while the lock was
    // still held.
    EXPECT_NE(Read(file), before);
    // Dropping the lock is enough for build to work again without --force.
    game.reset();
    EXPECT_EQ(Run({"build", "-", file.string()}, "[]").exit_code, 0) << "once the game is gone";
}

// The backup is made only of a file that still loads: a broken one is kept aside, and the
// backup stays a store that restore can put back.
TEST_F(FacematchSave, ABrokenFileIsKeptAsideAndNeverBecomesTheBackup) {
    const fs::path file = dir_ / "playerInfo.dat";
    ASSERT_EQ(Run({"build", "-", file.string()}, kMonoStoreJson).exit_code, 0);
    ASSERT_EQ(Run({"build", "-", file.string()}, "[]").exit_code, 0);
    // These bytes hold the two profiles and must outlast the next build, which would normally turn
    // the current file into the backup.
    const std::string backup = Read(profiles::SaveFile::BackupPath(file));
    Write(file, "a mixture of two writers");
    // The broken file does not stop the build: it succeeds and says where the old content went.
    const auto r = Run({"build", "-", file.string()}, "[]");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("the file there did not load: kept as "), std::string::npos) << r.out;
    EXPECT_EQ(Read(profiles::SaveFile::BackupPath(file)), backup);
    // Shows that the backup can still be used, beyond having the same bytes.
    const auto restored = Run({"restore", dir_.string()});
    EXPECT_EQ(restored.exit_code, 0) << restored.err;
}

}  // namespace
