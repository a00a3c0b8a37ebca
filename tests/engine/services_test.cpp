// The settings file and atomic writes: nothing lost, an unreadable file kept aside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/atomic_file.hpp"
#include "engine/default_random.hpp"
#include "engine/file_resource_store.hpp"
#include "engine/file_settings_store.hpp"
#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
// Checks that settings outlive the store that wrote them, that a damaged or odd settings file is
// moved aside with its content, and that a whole-file write leaves nothing else behind. It also
// covers the resource store's root boundary and the seeded random numbers. The settings tests use
// one settings.json in the fixture's data folder: they make a store on it, change keys, then open
// another store on the same path or list the folder to see what reached the disk.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(Settings, PersistAcrossInstances) {
    engine::testing::Fixture f;
    auto file = f.DataFolder() / "settings.json";
    {
        FileSettingsStore s(file);
        s.SetInt("id", 3);
        s.SetString("language", "thai");
        s.SetString("deviceName", "ไม้");
        // Deleting a key that was never set must do no harm to the others.
        s.DeleteKey("nothing");
    }
    FileSettingsStore again(file);
    // The default of -1 tells a lost value from the stored 3.
    EXPECT_EQ(again.GetInt("id", -1), 3);
    EXPECT_EQ(again.GetString("language"), "thai");
    EXPECT_EQ(again.GetString("deviceName"), "ไม้");
    EXPECT_EQ(again.GetInt("language", -1), -1) << "a text is no integer";
    // The store is still alive when the next line opens the file anew, so the deletion must be on
    // disk at once and not wait for the destructor.
    again.DeleteKey("id");
    EXPECT_FALSE(FileSettingsStore(file).HasKey("id"));
}

TEST(Settings, UnreadableFileIsKeptAsideNotOverwritten) {
    engine::testing::Fixture f;
    auto file = f.DataFolder() / "settings.json";
    std::ofstream(file) << "{\"id\": 4,";  // cut off
    FileSettingsStore s(file);
    EXPECT_FALSE(s.HasKey("id"));
    ASSERT_EQ(f.LogLines().size(), 1u);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(f.DataFolder()))
        if (e.path().filename().string().rfind("settings.json.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ(Read(e.path()), "{\"id\": 4,");
        }
    EXPECT_EQ(aside, 1);
    // With the damaged file out of the way the same store goes on working and writes a fresh
    // settings.json.
    s.SetInt("id", 1);
    EXPECT_EQ(FileSettingsStore(file).GetInt("id"), 1);
}

// A read-only run (another game has the folder) reads the settings but never writes or moves
// the file: its changes last for the run.
TEST(Settings, AReadOnlyStoreNeverTouchesTheFile) {
    engine::testing::Fixture f;
    auto file = f.DataFolder() / "settings.json";
    // One readable file and one cut off, which a store allowed to write would move aside. Both
    // rounds share a folder, so each overwrites the file with its own content.
    for (const std::string& before : {std::string("{\"id\": 4, \"language\": \"thai\"}\n"), std::string("{\"id\": 4,")}) {
        SCOPED_TRACE(before);
        std::ofstream(file) << before;
        FileSettingsStore s(file, true);
        // The cut-off text ends with a comma and yields the default -1; the complete one yields 4.
        EXPECT_EQ(s.GetInt("id", -1), before.ends_with(",") ? -1 : 4);
        s.SetInt("id", 9);
        s.DeleteKey("language");
        EXPECT_EQ(s.GetInt("id", -1), 9) << "changes last for the run";
        // Compared byte by byte, so even rewriting the same settings in another layout would fail.
        EXPECT_EQ(Read(file), before);
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(f.DataFolder())) files += e.is_regular_file();
        EXPECT_EQ(files, 1) << "nothing kept aside, nothing written";
    }
}

TEST(Settings, AFileThatIsNoSettingsFileIsKeptAsideWithoutWaitingOrReadingItWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // The large case is valid JSON padded with 1048576 spaces. If it were parsed, "id" would be
    // found, so its absence shows that the size alone ruled it out.
    const std::vector<Case> cases = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"over a megabyte",
         [](const std::filesystem::path& p) { std::ofstream(p) << "{\"id\": 4" << std::string(1 << 20, ' ') << "}"; },
         "too large for a settings file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that the log starts empty and exactly one line can be
        // expected.
        engine::testing::Fixture f;
        auto file = f.DataFolder() / "settings.json";
        // The file must exist before the child below opens it. The child sets itself a ten-second
        // alarm: a blocked open then ends by a signal, which is not exit code 0, and the test
        // fails instead of hanging.
        c.make(file);
        // In a child first: a reader that blocks on the FIFO would hang the whole suite.
        ASSERT_EXIT(
            {
                ::alarm(10);
                FileSettingsStore probe(file);
                std::_Exit(probe.HasKey("id") ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
        std::filesystem::remove_all(f.DataFolder());  // the child kept it aside already
        std::filesystem::create_directories(f.DataFolder());
        // What the child did on disk remains after it exits, so the odd file is made again for the
        // store in this process.
        c.make(file);
        FileSettingsStore s(file);
        EXPECT_FALSE(s.HasKey("id"));
        ASSERT_EQ(f.LogLines().size(), 1u);
        EXPECT_NE(f.LogLines()[0].find(c.reason), std::string::npos) << f.LogLines()[0];
        EXPECT_NE(f.LogLines()[0].find("kept as " + file.string() + ".unreadable-"), std::string::npos) << f.LogLines()[0];
        // The name must be free again, as a FIFO or folder left there would stand in the way of
        // the new file written below.
        EXPECT_FALSE(std::filesystem::exists(file));
        s.SetInt("id", 1);
        EXPECT_EQ(FileSettingsStore(file).GetInt("id"), 1);
    }
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFiles) {
    engine::testing::Fixture f;
    auto file = f.DataFolder() / "x.dat";
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    // Overwrites an existing file: 3 bytes become 100000, with nothing of the old content left
    // over.
    ASSERT_TRUE(WriteFileAtomically(file, std::string(100000, 'n')));
    EXPECT_EQ(Read(file).size(), 100000u);
    int files = 0;
    // Counts all entries, so a temporary file left by either write would make the number 2 or
    // more.
    for (auto& e : std::filesystem::directory_iterator(f.DataFolder())) (void)e, ++files;
    EXPECT_EQ(files, 1);
    std::string error;
    // The parent folder does not exist and is not created: the write fails and says why through
    // the error argument.
    EXPECT_FALSE(WriteFileAtomically(f.DataFolder() / "missing" / "x.dat", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Resources, PathsStayInsideTheRoot) {
    engine::testing::Fixture f;
    std::filesystem::create_directories(f.DataFolder() / "assets" / "avatar");
    std::ofstream(f.DataFolder() / "assets" / "avatar" / "b.png") << "x";
    std::ofstream(f.DataFolder() / "assets" / "avatar" / "a.png") << "x";
    std::ofstream(f.DataFolder() / "secret.txt") << "no";
    // The outside file is even listed in the index, so its refusal does not rest on a missing
    // entry.
    std::ofstream(f.DataFolder() / "assets" / "index.txt") << "avatar/a.png\navatar/b.png\n../secret.txt\n";
    FileResourceStore r(f.DataFolder() / "assets");
    EXPECT_EQ(r.LoadText("../secret"), std::nullopt);
    // From assets this path leads to the same level as secret.txt: one step in, two steps out.
    EXPECT_EQ(r.LoadSprite("avatar/../../secret"), nullptr);
    auto all = r.LoadAllSprites("avatar");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "a");
    EXPECT_EQ(all[1]->path, "avatar/b");
}

TEST(Random, SeededSequenceRepeatsAndRangesHold) {
    DefaultRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = a.Range(3, 7);
        // Both generators must be called the same number of times in the same order, or their
        // sequences drift apart.
        EXPECT_EQ(v, b.Range(3, 7));
        EXPECT_GE(v, 3);
        // The upper bound is excluded, so Range(3, 7) gives 3 to 6, while Value below may reach 1.
        EXPECT_LT(v, 7);
        float x = a.Value();
        // The result is not needed, but the draw keeps b in step with a for the next round.
        b.Value();
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
