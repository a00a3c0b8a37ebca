// The save file on disk: replacing writes with a backup, setting aside, and writes cut short by a kill.
#include "profiles/save_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "canonical_store.hpp"
#include "no_free_descriptors.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("facematch-savefile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "playerInfo.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
    std::string Content(const fs::path& p) {
        const auto bytes = profiles::SaveFile::Read(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SaveFileTest, EachWriteKeepsThePreviousFileAsTheBackupAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("one"), true).ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"playerInfo.dat"}));  // no backup of nothing
    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("two"), true).ok);
    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("three"), true).ok);
    EXPECT_EQ(Content(file_), "three");
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), "two");  // one generation
    EXPECT_EQ(Names(), (std::vector<std::string>{"playerInfo.dat", "playerInfo.dat.bak"}));

    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("four"), false).ok);
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), "two");
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("old"), true).ok);
    // No descriptor for the temporary file: the write fails, even for root.
    profiles_testing::NoFreeDescriptors full;
    ASSERT_TRUE(full.Ok());
    const auto result = profiles::SaveFile::Write(file_, Bytes("new"), true);
    full.Lift();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot create"), std::string::npos) << result.error;
    EXPECT_EQ(Content(file_), "old");
    EXPECT_FALSE(fs::exists(profiles::SaveFile::BackupPath(file_)));
}

// Two writers at once (a write begun while another one's bytes are being made, as a second
// process would) each write a file of their own; the last rename wins with a whole store.
TEST_F(SaveFileTest, AWriteBegunInsideAnotherNeverMixesTheirBytes) {
    const std::vector<uint8_t> a(1 << 20, 'a'), b(2 << 20, 'b');
    profiles::SaveFile::WriteResult inner;
    const auto outer = profiles::SaveFile::Write(
        file_,
        [&](const profiles::SaveFile::Sink& sink) {
            sink(a);
            inner = profiles::SaveFile::Write(file_, b, true);
            sink(a);
        },
        true);
    ASSERT_TRUE(inner.ok) << inner.error;
    ASSERT_TRUE(outer.ok) << outer.error;
    const std::string content = Content(file_);
    EXPECT_EQ(content.size(), 2u << 20);
    EXPECT_EQ(content.find_first_not_of('a'), std::string::npos) << "the file mixes the two writers' bytes";
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), std::string(b.begin(), b.end()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"playerInfo.dat", "playerInfo.dat.bak"}));
}

// A write told which file it expects in place keeps any other one aside under a name that
// says so; a current file that no longer loads is never made the backup.
TEST_F(SaveFileTest, AFileChangedOrBrokenSinceTheLastWriteIsKeptAsideAndNeverBecomesTheBackup) {
    const auto loads = [](std::span<const uint8_t> bytes) { return bytes.size() > 0 && bytes[0] == 'g'; };
    const auto write = [&](const std::string& text, std::optional<profiles::SaveFile::FileIdentity> expected) {
        profiles::SaveFile::WriteOptions options;
        options.keep_backup = true;
        options.loads = loads;
        options.check_expected = true;
        options.expected = expected;
        const std::vector<uint8_t> bytes = Bytes(text);
        return profiles::SaveFile::Write(
            file_, [&](const profiles::SaveFile::Sink& sink) { sink(bytes); }, options);
    };
    const auto kept = [&](const std::string& tag) {
        std::vector<std::string> found;
        for (const auto& name : Names())
            if (name.starts_with("playerInfo.dat." + tag + "-")) found.push_back(Content(dir_ / name));
        return found;
    };
    auto first = write("good one", std::nullopt);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(profiles::SaveFile::Identify(file_), first.written);
    auto second = write("good two", first.written);
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(second.changed_kept_as);
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), "good one");

    // Replaced behind the writer's back (another device's copy): kept, then written over.
    profiles::SaveFile::Write(file_, Bytes("good other"), false);
    auto third = write("good three", second.written);
    ASSERT_TRUE(third.ok);
    ASSERT_TRUE(third.changed_kept_as);
    EXPECT_EQ(kept("changed-elsewhere"), (std::vector<std::string>{"good other"}));
    EXPECT_EQ(Content(file_), "good three");
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), "good one") << "the backup stays the writer's own";

    // A file appearing where there was none counts as changed too.
    fs::remove(file_);
    profiles::SaveFile::Write(file_, Bytes("good new"), false);
    EXPECT_TRUE(write("good four", std::nullopt).changed_kept_as);

    // Broken in place, with no expectation to compare with: it does not load, so it is kept
    // aside as unreadable and the backup stays as it was.
    profiles::SaveFile::Write(file_, Bytes("broken"), false);
    profiles::SaveFile::WriteOptions plain;
    plain.keep_backup = true;
    plain.loads = loads;
    const std::vector<uint8_t> five = Bytes("good five");
    const auto fifth = profiles::SaveFile::Write(
        file_, [&](const profiles::SaveFile::Sink& sink) { sink(five); }, plain);
    ASSERT_TRUE(fifth.ok);
    EXPECT_TRUE(fifth.unreadable_kept_as);
    EXPECT_EQ(kept("unreadable"), (std::vector<std::string>{"broken"}));
    EXPECT_EQ(Content(profiles::SaveFile::BackupPath(file_)), "good one");
    EXPECT_EQ(Content(file_), "good five");
}

// Another program replacing the file at any moment, even between a write's check and its
// rename, never has its file overwritten unkept: the rename hands back what it replaced.
TEST_F(SaveFileTest, AFileReplacedAtTheLastMomentIsStillKept) {
    std::atomic<bool> done{false};
    std::atomic<int> others{0};
    std::thread other([&] {
        // Replaces only the writer's own files, so that every file it puts there is the
        // writer's to keep or to lose.
        while (!done) {
            const std::string now = Content(file_);
            if (now.starts_with("mine")) {
                const int n = others++;
                profiles::SaveFile::Write(file_, Bytes("other " + std::to_string(n)), false);
            }
        }
    });
    std::optional<profiles::SaveFile::FileIdentity> last;
    for (int i = 0; i < 300; ++i) {
        profiles::SaveFile::WriteOptions options;
        options.check_expected = true;
        options.expected = last;
        const std::vector<uint8_t> bytes = Bytes("mine " + std::to_string(i));
        const auto result = profiles::SaveFile::Write(
            file_, [&](const profiles::SaveFile::Sink& sink) { sink(bytes); }, options);
        ASSERT_TRUE(result.ok) << result.error;
        last = result.written;
    }
    done = true;
    other.join();
    std::set<std::string> kept;
    for (const auto& name : Names()) kept.insert(Content(dir_ / name));
    int lost = 0;
    for (int n = 0; n < others; ++n) lost += !kept.count("other " + std::to_string(n));
    EXPECT_EQ(lost, 0) << "of " << others << " files put in place by the other program";
}

TEST_F(SaveFileTest, AFolderThatIsNotThereFailsTheWrite) {
    const auto result = profiles::SaveFile::Write(dir_ / "missing" / "playerInfo.dat", Bytes("x"), true);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
}

TEST_F(SaveFileTest, CopyAsideNamesTheCopyByTimeAndNeverReusesAName) {
    ASSERT_TRUE(profiles::SaveFile::Write(file_, Bytes("broken"), false).ok);
    std::string error;
    const auto first = profiles::SaveFile::CopyAside(file_, "unreadable", &error);
    const auto second = profiles::SaveFile::CopyAside(file_, "unreadable", &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(*first, *second);
    const std::string name = first->filename().string();
    ASSERT_EQ(name.size(), std::string("playerInfo.dat.unreadable-YYYYMMDD-HHMMSS").size()) << name;
    EXPECT_TRUE(name.starts_with("playerInfo.dat.unreadable-20")) << name;
    EXPECT_EQ(name[34], '-');
    EXPECT_EQ(Content(*first), "broken");
    EXPECT_EQ(Content(file_), "broken");  // still in place until a write replaces it
    EXPECT_FALSE(profiles::SaveFile::CopyAside(dir_ / "absent", "unreadable", &error));
}

TEST_F(SaveFileTest, ReadSaysWhyAFileCannotBeRead) {
    std::string error;
    EXPECT_FALSE(profiles::SaveFile::Read(file_, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos);
    EXPECT_FALSE(profiles::SaveFile::Read(dir_, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
    { std::ofstream(file_.string()).put('x'); }
    fs::resize_file(file_, (std::uintmax_t{1} << 30) + 1);  // sparse: costs no disk
    EXPECT_FALSE(profiles::SaveFile::Read(file_, &error));
    EXPECT_NE(error.find("too large for a save file"), std::string::npos) << error;
}

// The store after `n` games: one profile whose records are games 0 to n - 1.
std::vector<uint8_t> StoreAfter(int n);

// What Load says of a file is what Decode says of its bytes, read whole: the usual layout
// (read in pieces), a foreign one and a damaged one (read again, whole, for the general
// decoder), and what cannot be read at all; the identity is that of the file found.
TEST_F(SaveFileTest, LoadSaysOfAFileWhatDecodeSaysOfItsBytes) {
    const auto fixture = [](const char* name) {
        std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    const auto usual = StoreAfter(3);
    const std::vector<std::pair<const char*, std::optional<std::vector<uint8_t>>>> cases{
        {"the game's own store", std::optional(usual)},
        {"written by .NET's formatter", fixture("mono_store.bin")},
        {"classes the game does not know", fixture("mono_zoo.bin")},
        {"cut short", std::vector<uint8_t>(usual.begin(), usual.begin() + static_cast<std::ptrdiff_t>(usual.size() / 2))},
        {"no file at all", std::nullopt},
    };
    for (const auto& [name, bytes] : cases) {
        fs::remove(file_);
        if (bytes) {
            ASSERT_TRUE(profiles::SaveFile::Write(file_, *bytes, false).ok) << name;
        }
        std::string expected_error;
        std::vector<std::string> expected_unread;
        const auto read = profiles::SaveFile::Read(file_, &expected_error);
        const auto expected = read ? profiles::SaveFileCodec::Decode(*read, &expected_error, &expected_unread) : std::nullopt;
        std::string error;
        std::vector<std::string> unread{"left from before"};
        std::optional<profiles::SaveFile::FileIdentity> identity;
        const auto loaded = profiles::SaveFileCodec::Load(file_, &error, &unread, &identity);
        ASSERT_EQ(loaded.has_value(), expected.has_value()) << name << ": " << error;
        if (loaded) {
            EXPECT_EQ(profiles_testing::CanonicalStore(*loaded), profiles_testing::CanonicalStore(*expected)) << name;
            EXPECT_EQ(unread, expected_unread) << name;
        } else {
            EXPECT_EQ(error, expected_error) << name;
        }
        EXPECT_EQ(identity, profiles::SaveFile::Identify(file_)) << name;
    }
}

std::vector<uint8_t> StoreAfter(int n) {
    profiles::SavedProfile p{"player", "cat", std::vector<profiles::PlayerRecords>{}};
    for (int i = 0; i < n; ++i) {
        p.list_records->push_back(
            profiles::PlayerRecords("game " + std::to_string(i), "face", i, 0, std::vector<float>(400, static_cast<float>(i)),
                                    std::vector<bool>(400, true), std::vector<std::string>(400, "face")));
    }
    const profiles::SaveFileCodec::Entry entry{1, &p};
    return profiles::SaveFileCodec::Encode(std::span(&entry, 1));
}

// Another program rewrites the file in place, over and over, between a longer and a shorter
// store, while it is loaded: the load meets it cut short, grown and half rewritten. Each load
// gives a store or says why it gives none; none crashes or reads past what it was handed.
TEST_F(SaveFileTest, AFileRewrittenWhileItIsLoadedGivesAStoreOrAReason) {
    const std::vector<uint8_t> stores[2] = {StoreAfter(40), StoreAfter(20)};
    ASSERT_TRUE(profiles::SaveFile::Write(file_, stores[0], false).ok);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::size_t n = 0; !done; ++n) {
            std::ofstream out(file_.string(), std::ios::binary | std::ios::trunc);
            const auto& bytes = stores[n % 2];
            for (std::size_t at = 0; at < bytes.size(); at += 4096) {
                out.write(reinterpret_cast<const char*>(bytes.data() + at),
                          static_cast<std::streamsize>(std::min<std::size_t>(4096, bytes.size() - at)));
                out.flush();
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        std::string error;
        const auto loaded = profiles::SaveFileCodec::Load(file_, &error);
        if (loaded) {
            EXPECT_EQ(loaded->size(), 1u) << "load " << i;
        } else {
            EXPECT_FALSE(error.empty()) << "load " << i;
        }
    }
    done = true;
    writer.join();
}

// The number of games in a loadable store of StoreAfter's shape, or -1.
int GamesIn(const fs::path& file) {
    const auto bytes = profiles::SaveFile::Read(file);
    if (!bytes) return -1;
    const auto profiles = profiles::SaveFileCodec::Decode(*bytes);
    if (!profiles || profiles->size() != 1 || !(*profiles)[0].profile.list_records) return -1;
    const auto& records = *(*profiles)[0].profile.list_records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].date != "game " + std::to_string(i)) return -1;
    }
    return static_cast<int>(records.size());
}

TEST_F(SaveFileTest, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewStoreWhole) {
    // Stores of 0 to 60 games, prepared before the child starts so that it only writes.
    std::vector<std::vector<uint8_t>> stores;
    for (int n = 0; n <= 60; ++n) stores.push_back(StoreAfter(n));
    ASSERT_TRUE(profiles::SaveFile::Write(file_, stores[0], true).ok);
    std::mt19937 random(12345);
    int last = 0;
    int interrupted = 0;
    for (int round = 0; round < 25 && last < 60; ++round) {
        const int from = last;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The game, writing after every finished game, as fast as it can.
            for (int n = from + 1; n <= 60; ++n) profiles::SaveFile::Write(file_, stores[static_cast<std::size_t>(n)], true);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        interrupted += WIFSIGNALED(status);

        const int games = GamesIn(file_);
        ASSERT_GE(games, from) << "after round " << round << " the file holds no store it ever held";
        const int backup = GamesIn(profiles::SaveFile::BackupPath(file_));
        // The backup is the store before the last, or already the last when the kill came
        // between keeping the backup and renaming the new file into place.
        if (games > 0) {
            EXPECT_TRUE(backup == games - 1 || backup == games) << backup << " for " << games;
        }
        last = games;
    }
    EXPECT_GT(interrupted, 0);
}

}  // namespace
