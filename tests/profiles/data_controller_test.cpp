// The player store: ids, limits, the default player, orders, and what reaches the save file and the log.
#include "profiles/data_controller.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "canonical_store.hpp"
#include "no_free_descriptors.hpp"
#include "map_document.hpp"
#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;

// The store under test is static state shared by the whole process, so it is reset both before and
// after each test. A profile left by one test would otherwise shift the ids and counts the next
// one expects. The helpers view the store from both sides: FileProfiles decodes what is on disk,
// MemoryProfiles walks the live list, and comparing the two shows which changes were written and
// which were not.
class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override { profiles::DataController::ResetForTests(); }
    void TearDown() override { profiles::DataController::ResetForTests(); }

    // The name has to match the one the store itself uses, since tests delete, replace or corrupt
    // this path to steer the next load or write.
    fs::path File() const { return fixture_.DataFolder() / "playerInfo.dat"; }
    // The profiles the save file holds, in its sequence, as "id:name" items.
    std::vector<std::string> FileProfiles() const {
        // A missing file and one that does not decode give different marker items instead of an
        // empty list, so neither can pass for a store with no profiles.
        const auto bytes = profiles::SaveFile::Read(File());
        if (!bytes) return {"<no file>"};
        const auto profiles = profiles::SaveFileCodec::Decode(*bytes);
        if (!profiles) return {"<unreadable>"};
        std::vector<std::string> out;
        // A null name shows as <null>, which keeps it apart from an empty one.
        for (const auto& p : *profiles) out.push_back(std::to_string(p.id) + ":" + p.profile.name.value_or("<null>"));
        return out;
    }
    std::vector<std::string> MemoryProfiles() const {
        std::vector<std::string> out;
        for (const auto& e : profiles::DataController::list_data)
            out.push_back(std::to_string(e.key) + ":" + e.value->name.value_or("<null>"));
        return out;
    }
    // Every successful SaveUsername also makes the new profile the default player, so after this
    // call the default is the last name given. Tests that need another one call SetDefaultUser
    // afterwards.
    void Create(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(profiles::DataController::SaveUsername(name, "cat"));
    }
    void WriteFileBytes(const std::vector<uint8_t>& bytes) {
        // The stream truncates an existing file and closes when the helper returns, so a load that
        // follows finds all the bytes on disk.
        std::ofstream out(File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Fixture(const std::string& name) {
        // A fixture that cannot be opened yields an empty vector, not an error.
        std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Games differ only in their date, written month first. The imgInit is "face_01" and
    // count_correct is 1, and later tests rely on both values to tell a written record from one
    // changed in memory.
    static profiles::PlayerRecords Game(const std::string& date) {
        return profiles::PlayerRecords(date, "face_01", 1, 0, std::vector<float>{1.5f}, std::vector<bool>{true},
                                       std::vector<std::string>{"face_01"});
    }

    engine::testing::Fixture fixture_;
};

TEST_F(DataControllerTest, LoadingWithoutAFileLogsTheFolderAndNoFile) {
    EXPECT_FALSE(profiles::DataController::LoadPlayerData());
    // The folder is logged first and the outcome after it; other tests index into the log by this
    // order.
    EXPECT_EQ(fixture_.LogLines(), (std::vector<std::string>{fixture_.DataFolder().string(), "No file"}));
    EXPECT_TRUE(profiles::DataController::list_data.Empty());
    EXPECT_FALSE(fs::exists(File()));  // reading never creates the file
}

TEST_F(DataControllerTest, TheFirstProfileGetsIdOneAndBecomesTheDefaultPlayer) {
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    // The id setting is what names the default player. It is read with a fallback of -1, so an id
    // that was never set cannot look like a real one.
    EXPECT_EQ(fixture_.Settings().GetInt("id", -1), 1);
    EXPECT_EQ(profiles::DataController::GetDefaultUserID(), 1);
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "Ann");
    // The list is present and empty rather than null: the optional is compared with an empty
    // vector, and a null list would not be equal.
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records, std::vector<profiles::PlayerRecords>{});
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann"}));
}

// Each case starts with ids 1, 2 and 3. Deleting 3 leaves 2 as the largest, so the next id is 3
// again; deleting 2 or 1 leaves 3 as the largest, so the next id is 4 and the gap stays open.
TEST_F(DataControllerTest, ANewIdIsTheLargestPlusOneSoOnlyTheLargestDeletedIdComesBack) {
    struct Case {
        int32_t deleted;
        int32_t next;
    };
    for (const Case c : {Case{3, 3}, Case{2, 4}, Case{1, 4}}) {
        profiles::DataController::ResetForTests();
        // Each round starts with neither profiles in memory nor a file from the round before.
        fs::remove(File());
        Create({"a", "b", "c"});
        // Deletion works on the default player only, so the profile to delete has to be made the
        // default first.
        profiles::DataController::SetDefaultUser(c.deleted);
        profiles::DataController::DeleteDefaultUser();
        // Deleting clears the setting instead of passing the default to a remaining profile. The
        // creation below sets it again, which is how the new id can be read back through
        // GetDefaultUserID.
        EXPECT_FALSE(fixture_.Settings().HasKey("id"));
        ASSERT_TRUE(profiles::DataController::SaveUsername("new", "dog"));
        EXPECT_EQ(profiles::DataController::GetDefaultUserID(), c.next) << "after deleting " << c.deleted;
    }
}

TEST_F(DataControllerTest, AFullStoreRefusesANewProfileWithoutWritingOrChangingTheDefault) {
    // These take ids 1 to 100 and fill the store to its limit.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(profiles::DataController::SaveUsername("p" + std::to_string(i), "cat"));
    // The last creation left player 100 as the default. Moving to 7 lets the check at the end
    // notice a refused creation that touched the setting.
    profiles::DataController::SetDefaultUser(7);
    // With the file gone, any write at all would bring it back, so its absence proves that none
    // took place.
    fs::remove(File());
    EXPECT_FALSE(profiles::DataController::SaveUsername("one more", "cat"));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(profiles::DataController::list_data.Count(), 100u);
    EXPECT_EQ(profiles::DataController::GetDefaultUserID(), 7);
}

TEST_F(DataControllerTest, EmptyNamesChangeNothing) {
    EXPECT_FALSE(profiles::DataController::SaveUsername("", "cat"));
    EXPECT_TRUE(profiles::DataController::list_data.Empty());
    EXPECT_FALSE(fs::exists(File()));

    Create({"Ann"});
    // The file is removed again to serve as a write detector: an edit refused for its empty name
    // must leave both the avatar and the disk alone.
    fs::remove(File());
    profiles::DataController::EditUsername(1, "", "dog");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->name, "Ann");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->avatarName, "cat");
    EXPECT_FALSE(fs::exists(File()));

    // The same edit with a name that is not empty goes through, changing name and avatar together
    // and writing the file.
    profiles::DataController::EditUsername(1, "Anna", "dog");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->avatarName, "dog");
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Anna"}));
}

TEST_F(DataControllerTest, DeletingWithoutADefaultPlayerRemovesNothingButStillWrites) {
    Create({"a", "b"});
    // Creating "b" made player 2 the default. Dropping the key gives a store that has profiles but
    // no default.
    fixture_.Settings().DeleteKey("id");
    fs::remove(File());
    profiles::DataController::DeleteDefaultUser();
    EXPECT_EQ(profiles::DataController::list_data.Count(), 2u);
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:a", "2:b"}));
    EXPECT_FALSE(fixture_.Settings().HasKey("id"));
    // Without a default the getters answer with null or an empty string, so callers need to check
    // before they use the profile or the sprite.
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "");
    EXPECT_EQ(profiles::DataController::GetDefaultSpriteAvatar(), nullptr);
}

TEST_F(DataControllerTest, SortByNameOrdersCaseInsensitivelyAndStablyAndReachesTheFileWithTheNextChange) {
    Create({"bob", "Alice", "alice", "Al", "ALICE"});
    profiles::DataController::SortByName();
    // "Al" comes first as a prefix of the others. The three spellings of "alice" compare equal, so
    // they keep the order they had before, 2, 3, 5, and "bob" goes last.
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"4:Al", "2:Alice", "3:alice", "5:ALICE", "1:bob"}));
    EXPECT_EQ(FileProfiles(),
              (std::vector<std::string>{"1:bob", "2:Alice", "3:alice", "4:Al", "5:ALICE"}));  // sorting alone does not write

    // Saving a game changes no order itself; it triggers the write that carries the sorted
    // sequence to the file.
    profiles::DataController::SetDefaultUser(1);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"4:Al", "2:Alice", "3:alice", "5:ALICE", "1:bob"}));

    // Creating sorts by id first.
    ASSERT_TRUE(profiles::DataController::SaveUsername("Zed", "cat"));
    // The sorted sequence 4, 2, 3, 5, 1 is put back to 1 to 5 before the new profile is appended
    // with id 6, so creating a player undoes a sort by name.
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:bob", "2:Alice", "3:alice", "4:Al", "5:ALICE", "6:Zed"}));
}

TEST_F(DataControllerTest, AStoreWrittenAndReadBackHasTheSameIdsProfilesRecordsAndSequence) {
    // The second name mixes Thai letters with a character outside the Basic Multilingual Plane,
    // which takes four bytes in UTF-8 and a surrogate pair in UTF-16, so a faulty conversion of
    // either kind would show.
    Create({"Ann", "สมชาย 😀", "Cy"});
    profiles::DataController::SetDefaultUser(2);
    // The later date is saved first, so a round trip that reordered the records by date would not
    // match.
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/02/2024 10:00:00"));
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 18:00:00"));
    profiles::DataController::SortByName();
    // The name stays the same and only the avatar changes. This edit is also the write that takes
    // the sorted sequence to disk, as sorting alone writes nothing.
    profiles::DataController::EditUsername(3, "Cy", "owl");
    std::vector<profiles::SaveFileCodec::Profile> before;
    // The profiles are gathered before the reset, which empties the list they come from.
    for (const auto& e : profiles::DataController::list_data) before.push_back({e.key, *e.value});

    profiles::DataController::ResetForTests();
    fixture_.ClearLog();
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    std::vector<profiles::SaveFileCodec::Profile> after;
    for (const auto& e : profiles::DataController::list_data) after.push_back({e.key, *e.value});
    EXPECT_EQ(profiles_testing::CanonicalStore(after), profiles_testing::CanonicalStore(before));
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"1:Ann", "3:Cy", "2:สมชาย 😀"}));
    // The folder is the only line, so the file was read without any complaint.
    EXPECT_EQ(fixture_.LogLines(), (std::vector<std::string>{fixture_.DataFolder().string()}));
}

TEST_F(DataControllerTest, AProfileHeldBetweenFramesSeesLaterChangesAndStaysPut) {
    Create({"Ann"});
    // Callers may keep this raw pointer across frames. It stays valid because the list owns each
    // profile through its own heap allocation: adding or sorting entries moves the owning
    // pointers, not the profiles.
    profiles::PlayerData* held = profiles::DataController::GetDefaultPlayerData();
    Create({"Ben", "Cy", "Di"});
    profiles::DataController::SortByName();
    // Creating three more players moved the default to 4, so Ann has to be chosen again for the
    // game to be hers.
    profiles::DataController::SetDefaultUser(1);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    profiles::DataController::EditUsername(1, "Anne", "owl");
    // The address is compared as well as the contents, since an edit that replaced the object
    // would leave the holder with a dangling pointer.
    EXPECT_EQ(held, profiles::DataController::list_data.Find(1));
    EXPECT_EQ(held->name, "Anne");
    EXPECT_EQ(held->list_records->size(), 1u);
}

TEST_F(DataControllerTest, UnreadableFilesLoadAsAnEmptyStoreAndAreKeptAsideBeforeTheFirstWrite) {
    const auto good = Fixture("mono_store.bin");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Three ways to be unreadable: a valid file cut in half, a well-formed document whose root is
    // not a player store, and no bytes at all.
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"foreign root", Fixture("mono_zoo.bin")},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profiles::DataController::ResetForTests();
        // Files kept aside and backups from the case before are removed too, as the checks on the
        // backup below would otherwise see them.
        for (const auto& e : fs::directory_iterator(fixture_.DataFolder())) fs::remove(e.path());
        profiles::DataController::list_data.Add(
            9, std::make_unique<profiles::PlayerData>("stale", "cat"));  // the failed load clears it
        WriteFileBytes(c.bytes);
        fixture_.ClearLog();

        EXPECT_FALSE(profiles::DataController::LoadPlayerData());
        // Lines after the second may give the reason, so only a minimum count is required here.
        ASSERT_GE(fixture_.LogLines().size(), 2u);
        EXPECT_EQ(fixture_.LogLines()[1], "No Data");
        EXPECT_TRUE(profiles::DataController::list_data.Empty());
        // A failed load leaves the file exactly as it was. Moving it is left to the first write,
        // so a run that saves nothing changes nothing on disk.
        EXPECT_EQ(*profiles::SaveFile::Read(File()), c.bytes);  // stays on disk until the next write

        fixture_.ClearLog();
        ASSERT_TRUE(profiles::DataController::SaveUsername("new", "cat"));
        ASSERT_EQ(fixture_.LogLines().size(), 1u);
        const std::string& line = fixture_.LogLines()[0];
        const std::string prefix = "The unreadable save file was kept as ";
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        // The path is taken from the log line itself, which also proves that the message names the
        // file that really exists.
        const fs::path aside = line.substr(prefix.size());
        EXPECT_TRUE(aside.filename().string().starts_with("playerInfo.dat.unreadable-")) << aside;
        EXPECT_EQ(*profiles::SaveFile::Read(aside), c.bytes);
        // The id is 1 and not 10: the stale profile 9 went with the failed load, so numbering
        // starts afresh.
        EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:new"}));
        EXPECT_FALSE(fs::exists(profiles::SaveFile::BackupPath(File())));  // an unreadable file is no backup

        // Only the first write sets it aside.
        fixture_.ClearLog();
        ASSERT_TRUE(profiles::DataController::SaveUsername("second", "cat"));
        EXPECT_TRUE(fixture_.LogLines().empty());
    }
}

// Opening a FIFO for reading normally blocks until some process opens it for writing. The load has
// to recognise that the path is not a regular file and go on. The child exits with 0 only if the
// load returned false; if it hangs, the alarm kills it by signal after ten seconds and the exit
// check fails.
TEST_F(DataControllerTest, AFifoInPlaceOfTheSaveFileIsUnreadableAndKeptAsideWithoutBlockingTheStart) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    // In a child first: a load that waits for a writer would hang the whole suite.
    ASSERT_EXIT(
        {
            ::alarm(10);
            std::_Exit(profiles::DataController::LoadPlayerData() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    fixture_.ClearLog();
    // The child's load left no trace in this process, so the load is repeated here to inspect its
    // log and prepare the store for the write.
    EXPECT_FALSE(profiles::DataController::LoadPlayerData());
    ASSERT_GE(fixture_.LogLines().size(), 3u);
    EXPECT_EQ(fixture_.LogLines()[2], "The save file cannot be read: not a regular file: " + File().string());

    fixture_.ClearLog();
    ASSERT_TRUE(profiles::DataController::SaveUsername("new", "cat"));
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    const std::string prefix = "The unreadable save file was kept as ";
    ASSERT_TRUE(fixture_.LogLines()[0].starts_with(prefix)) << fixture_.LogLines()[0];
    // What was kept is still a FIFO, so it was moved as it is and not read and copied, which would
    // have blocked.
    EXPECT_TRUE(fs::is_fifo(fixture_.LogLines()[0].substr(prefix.size())));
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:new"}));
}

TEST_F(DataControllerTest, MonoFileLoadsInItsSequenceAndTheNextWriteKeepsItAsTheBackup) {
    WriteFileBytes(Fixture("mono_store.bin"));
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    // The file's own sequence is kept on loading, with 3 before 1; sorting by id happens only when
    // a profile is created.
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"3:bob", "1:x"}));
    profiles::DataController::SetDefaultUser(3);
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 2u);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/03/2024 10:00:00"));
    // The backup is byte for byte the file that was loaded, not a fresh encoding of the same
    // store.
    EXPECT_EQ(*profiles::SaveFile::Read(profiles::SaveFile::BackupPath(File())), Fixture("mono_store.bin"));
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 3u);
}

TEST_F(DataControllerTest, TheLargestIdInAFileMakesCreatingRefuse) {
    profiles::SavedProfile p{"max", "cat", std::vector<profiles::PlayerRecords>{}};
    // The entry only points at the profile, so p has to stay alive until Encode returns. The id is
    // the largest an int32_t can hold, and adding one for the next profile would overflow.
    const profiles::SaveFileCodec::Entry entry{2147483647, &p};
    WriteFileBytes(profiles::SaveFileCodec::Encode(std::span(&entry, 1)));
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    fixture_.ClearLog();
    // The store holds a single profile here, far below the limit of 100, so it is the id and not
    // the count that causes the refusal.
    EXPECT_FALSE(profiles::DataController::SaveUsername("one more", "cat"));
    EXPECT_EQ(profiles::DataController::list_data.Count(), 1u);
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    EXPECT_NE(fixture_.LogLines()[0].find("2147483647"), std::string::npos);
    // A refused creation sets no default player, even where there was none before.
    EXPECT_FALSE(fixture_.Settings().HasKey("id"));
}

TEST_F(DataControllerTest, AFailedWriteIsLoggedAndTheChangeInMemoryStands) {
    Create({"Ann"});
    // UndefinedBehaviorSanitizer's type check needs a descriptor the first time it meets a class:
    // the log meets it before they run out.
    engine::Log("before the fault");
    auto full = std::make_unique<profiles_testing::NoFreeDescriptors>();  // the write's temporary file cannot be made
    ASSERT_TRUE(full->Ok());
    fixture_.ClearLog();
    profiles::DataController::EditUsername(1, "Anna", "dog");
    // The descriptors are given back before the checks, because reading the save file needs one.
    full.reset();
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->name, "Anna");
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    EXPECT_TRUE(fixture_.LogLines()[0].starts_with("Cannot write the save file: cannot create")) << fixture_.LogLines()[0];
    // A failed write leaves the earlier file whole, so disk and memory disagree until a later
    // write succeeds.
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann"}));
}

TEST_F(DataControllerTest, RecordsWithoutADefaultPlayerOrForAMissingIdAreRefusedAndLogged) {
    Create({"Ann"});
    fixture_.Settings().DeleteKey("id");
    // Cleared here so that the two refusals below account for exactly one line each.
    fixture_.ClearLog();
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    profiles::DataController::EditUsername(9, "Nine", "cat");
    EXPECT_EQ(fixture_.LogLines().size(), 2u);
    // Ann is the only profile, yet the game is not handed to her: a record goes to the default
    // player or to nobody.
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->list_records->size(), 0u);
}

TEST_F(DataControllerTest, TheDefaultAvatarIsThePictureUnderTheAvatarFolder) {
    // The avatar name "cat" that Create passes is looked up as "avatar/" plus the name, so the
    // sprite has to be registered under that full path.
    fixture_.Resources().AddSprite("avatar/cat");
    Create({"Ann"});
    const auto sprite = profiles::DataController::GetDefaultSpriteAvatar();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->path, "avatar/cat");
}

}  // namespace

namespace {

using Problem = profiles::DataController::SaveProblem;

// The records the save file holds for a player, or -1 when the file or the player is missing.
int FileRecords(const fs::path& file, int32_t id) {
    const auto bytes = profiles::SaveFile::Read(file);
    const auto profiles = bytes ? profiles::SaveFileCodec::Decode(*bytes) : std::nullopt;
    // A file that does not decode also gives -1, so the tests can take 0 to mean a readable file
    // with an empty list.
    if (!profiles) return -1;
    for (const auto& p : *profiles) {
        // A player whose list is null counts as missing too and gives -1, not 0.
        if (p.id == id) return p.profile.list_records ? static_cast<int>(p.profile.list_records->size()) : -1;
    }
    return -1;
}

// The files of a folder whose names start so.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& start) {
    // Directory order is unspecified, so callers check the count before they rely on a particular
    // element.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().starts_with(start)) out.push_back(e.path());
    }
    return out;
}

// Makes a folder refuse new files, for root too (the immutable flag); false where it cannot.
bool SetReadOnly(const fs::path& folder, bool read_only) {
    // Permission bits do not stop root from creating files, so that method serves ordinary users
    // only. Read and execute stay on, which keeps the files inside reachable while new ones are
    // refused.
    if (::geteuid() != 0) {
        std::error_code ec;
        fs::permissions(folder, read_only ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all, ec);
        return !ec;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes. If reading fails,
    // the && below skips the write; otherwise flags built from 0 would wipe the folder's other
    // attributes.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = read_only ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Setting this flag takes a privilege that root in a container may lack, and a file system
    // that supports it. Either shortfall makes the function return false.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Games finished while no valid default player exists are held by the store, not dropped. The next
// player to become the default, whether chosen or created, receives all of them.
TEST_F(DataControllerTest, AGameWithoutAPlayerIsKeptToldAndGoesToThePlayerChosenOrCreatedNext) {
    using profiles::DataController;
    struct Case {
        const char* name;
        std::function<void()> then;  // how a player comes
        int32_t player;
    };
    // Ann and Bob take ids 1 and 2, so the created player is 3.
    const std::vector<Case> cases{
        {"a player chosen", [] { DataController::SetDefaultUser(2); }, 2},
        {"a player created", [] { ASSERT_TRUE(DataController::SaveUsername("Cy", "owl")); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataController::ResetForTests();
        fs::remove(File());
        Create({"Ann", "Bob"});
        // Here the setting exists but names an id that is not in the store, which has to be
        // treated the same as having no setting at all.
        fixture_.Settings().SetInt("id", 7);  // a default player the store lacks
        fixture_.ClearLog();
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:05:00"));
        EXPECT_EQ(DataController::GetSaveProblem(), Problem::NoPlayer);
        EXPECT_TRUE(
            fixture_.Logged("Cannot save the record: there is no default player; the game is kept until a player is chosen"));
        // Zero and not -1: the file and both players are there, and neither was given a game that
        // is not theirs.
        EXPECT_EQ(FileRecords(File(), 1), 0);
        EXPECT_EQ(FileRecords(File(), 2), 0);

        c.then();
        EXPECT_EQ(DataController::GetSaveProblem(), Problem::None);
        // Both waiting games arrive, and they are already in the file at this point, so handing
        // them over includes a write.
        EXPECT_EQ(FileRecords(File(), c.player), 2);
        EXPECT_TRUE(fixture_.Logged("2 games kept for want of a player went to player " + std::to_string(c.player)));
    }
}

TEST_F(DataControllerTest, AFailedSaveSaysWhyKeepsTheGamesAndTheNextSaveAfterTheFixHoldsThemAll) {
    using profiles::DataController;
    // Each case pairs a fault with the way to undo it, so the same steps can run with the fault in
    // place, then without it.
    struct Case {
        const char* name;
        std::function<bool()> fault;  // false: this machine cannot make the fault
        std::function<void()> fix;
        Problem problem;
    };
    const fs::path folder = fixture_.DataFolder();
    const fs::path file = File();
    // It lives outside the cases because one lambda fills it and another empties it; the
    // descriptors stay taken for as long as it holds a value.
    std::optional<profiles_testing::NoFreeDescriptors> full;
    const std::vector<Case> cases{
        {"a folder named playerInfo.dat",
         [&] {
             fs::remove(file);
             // The result is true only if the folder was really created, which is what the caller
             // takes as the fault being in place.
             return fs::create_directory(file);
         },
         [&] { fs::remove(file); }, Problem::NotAFile},
        {"a read-only folder", [&] { return SetReadOnly(folder, true); }, [&] { SetReadOnly(folder, false); },
         Problem::ReadOnly},
        {"something else",
         [&] {
             full.emplace();
             return full->Ok();
         },
         [&] { full.reset(); }, Problem::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataController::ResetForTests();
        // The path may be a folder here, so remove_all covers both kinds.
        fs::remove_all(file);
        Create({"Ann"});
        // This game is saved before the fault, so the file starts with one record.
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
        if (!c.fault()) {
            // A machine that cannot produce the fault is reported as a failure, not passed over in
            // silence, and the remaining cases still run.
            ADD_FAILURE() << "cannot make the fault here";
            continue;
        }
        fixture_.ClearLog();
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:05:00"));
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:10:00"));
        EXPECT_EQ(DataController::GetSaveProblem(), c.problem);
        ASSERT_FALSE(fixture_.LogLines().empty());
        EXPECT_TRUE(fixture_.LogLines()[0].starts_with("Cannot write the save file: ")) << fixture_.LogLines()[0];
        // One game from before the fault and two during it make three.
        EXPECT_EQ(DataController::list_data.Find(1)->list_records->size(), 3u) << "the games stay in memory";

        // Retried as the game resumes, and held by the next write once the fault is gone.
        DataController::RetryUnsaved();
        // A retry while the fault lasts fails again and has to keep the same reason, not clear it.
        EXPECT_EQ(DataController::GetSaveProblem(), c.problem);
        c.fix();
        // No new game is needed to get the earlier ones written: the retry alone takes all three
        // to the file.
        DataController::RetryUnsaved();
        EXPECT_EQ(DataController::GetSaveProblem(), Problem::None);
        EXPECT_EQ(FileRecords(file, 1), 3);
    }
}

TEST_F(DataControllerTest, AFullDiskIsToldAndOnceSpaceIsFreedTheNextSaveHoldsEveryGame) {
    // A small file system of its own, in a mount namespace of a child process.
    const fs::path folder = fixture_.DataFolder();
    // The mount must not affect the test runner, so everything happens in a child. The namespace,
    // and the small file system with it, goes away when the child ends.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        // A gtest failure recorded in the child would never reach the parent, so failures are
        // printed to stderr, counted and turned into the exit code.
        const auto check = [&](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "FAILED: %s\n", what);
                ++failures;
            }
        };
        // The order matters. The process first gets its own mount namespace, then marks every
        // mount private so that nothing it mounts propagates back to the host, and only then
        // mounts 256 KiB of tmpfs over the data folder.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
            // Exit code 77 tells the parent that this machine does not allow the set-up. _Exit
            // runs no destructors, so the child's copy of the fixture cannot act on the folder the
            // parent still uses.
            std::_Exit(77);
        }
        using profiles::DataController;
        DataController::ResetForTests();
        check(DataController::SaveUsername("Ann", "cat"), "a profile");
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
        {
            // Ballast up to the last byte.
            std::ofstream ballast(folder / "ballast", std::ios::binary);
            // With pages of 4096 bytes the file system has room for 64 of them, and the save files
            // already take some.
            const std::string block(4096, 'x');
            // The loop ends when the stream reports a failed write, which is how a full disk shows
            // here.
            while (ballast.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        // A second file takes what the first may have left free, for instance after its last
        // buffered block failed.
        std::ofstream(folder / "ballast2", std::ios::binary) << std::string(4096, 'x');
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:05:00"));
        check(DataController::GetSaveProblem() == Problem::DiskFull, "the full disk is the reason");
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:10:00"));
        // The failed writes did not damage the existing file, which still holds the one game saved
        // while there was space.
        check(FileRecords(folder / "playerInfo.dat", 1) == 1, "the file keeps the game written before");
        fs::remove(folder / "ballast");
        fs::remove(folder / "ballast2");
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:15:00"));
        check(DataController::GetSaveProblem() == Problem::None, "no problem once there is space");
        // One game before the disk filled up, two while it was full and one after make four.
        check(FileRecords(folder / "playerInfo.dat", 1) == 4, "the next save holds every game");
        DataController::ResetForTests();
        std::_Exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    // Waiting for this exact process also reaps it, and status is valid only once the call has
    // returned its id.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Such a file decodes successfully, but part of what it holds is ignored. Writing the store back
// would lose that part, so the original bytes are kept under a separate name before the first
// write.
TEST_F(DataControllerTest, AFileHidingEntriesOrRecordsIsReadAsDotNetReadsItAndKeptAsideBeforeTheFirstWrite) {
    using nrbf::Value;
    using profiles::DataController;
    using profiles_testing::MapDocument;
    struct Case {
        const char* name;
        // The builder gets a fresh MapDocument for each case and returns the finished bytes.
        std::function<std::vector<uint8_t>(MapDocument&)> file;
        std::size_t profiles;
        std::string note;
    };
    const auto record = [](MapDocument& m) { return Value::Object(m.Record(Value::Null())); };
    const std::vector<Case> cases{
        {"a map of HashSize 0 holding an entry",
         [](MapDocument& m) {
             // The list is properly empty here; what is out of line in this case is the map, which
             // has one pair but a HashSize of 0.
             const Value list = Value::Object(m.List({}, 0));
             const Value pair = Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("Ann", list))));
             return m.Bytes(m.Map(Value::Int32(0), Value::Object(m.Pairs({pair}))));
         },
         0, "the player map declares HashSize 0 but holds 1 entry, which are not read"},
        {"a list holding records past its _size",
         [&](MapDocument& m) {
             // Three records are stored with a _size of 1, so one is read and two are reported as
             // lying past the end.
             const Value list = Value::Object(m.List({record(m), record(m), record(m)}, 1));
             const Value pair = Value::Object(m.Pair(Value::Int32(1), Value::Object(m.Player("Ann", list))));
             return m.Bytes(m.Map(Value::Int32(3), Value::Object(m.Pairs({pair}))));
         },
         1, "player 1's list_records declares 1 record but holds 2 more past them, which are not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataController::ResetForTests();
        // The folder is emptied so that exactly one kept file can be expected below.
        for (const auto& e : fs::directory_iterator(fixture_.DataFolder())) fs::remove(e.path());
        MapDocument m;
        const auto bytes = c.file(m);
        WriteFileBytes(bytes);
        // The load succeeds although something was skipped, unlike that of an unreadable file,
        // which returns false.
        ASSERT_TRUE(DataController::LoadPlayerData());
        EXPECT_EQ(DataController::list_data.Count(), c.profiles);

        fixture_.ClearLog();
        ASSERT_TRUE(DataController::SaveUsername("Bo", "cat"));
        const auto aside = FilesStartingWith(fixture_.DataFolder(), "playerInfo.dat.hidden-data-");
        ASSERT_EQ(aside.size(), 1u);
        // The time of writing is not predictable, so only the length is compared: the date and
        // time part takes 15 characters.
        EXPECT_EQ(aside[0].filename().string().size(), std::string("playerInfo.dat.hidden-data-YYYYMMDD-HHMMSS").size());
        EXPECT_EQ(*profiles::SaveFile::Read(aside[0]), bytes);
        ASSERT_EQ(fixture_.LogLines().size(), 1u);
        EXPECT_EQ(fixture_.LogLines()[0],
                  "The save file holds what this game does not read (" + c.note + "); it was kept as " + aside[0].string());

        // Two more saves rotate the backup; the original stays where it was kept.
        ASSERT_TRUE(DataController::SaveUsername("Cy", "cat"));
        // These writes replace the ordinary backup each time. A copy that existed only as the
        // backup would be gone by now, which is why the original needs a name of its own.
        ASSERT_TRUE(DataController::SaveUsername("Di", "cat"));
        EXPECT_EQ(FilesStartingWith(fixture_.DataFolder(), "playerInfo.dat.hidden-data-").size(), 1u);
        EXPECT_EQ(*profiles::SaveFile::Read(aside[0]), bytes);
    }
}

// The load decides that the file must be kept aside, but the move happens only at the first write.
// If the file vanishes in between, a failed move must not block saving, or every game of the run
// would stay unsaved.
TEST_F(DataControllerTest, AFileToKeepAsideThatAnotherProgramDeletedLeavesNothingToKeepAndEveryGameIsWritten) {
    using profiles::DataController;
    using profiles_testing::MapDocument;
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(MapDocument&)> file;
    };
    const std::vector<Case> cases{
        {"loaded as unreadable",
         [](MapDocument&) {
             return std::vector<uint8_t>{'n', 'o', 'p', 'e'};
         }},
        {"loaded with a profile left unread",
         [](MapDocument& m) {
             const auto list = nrbf::Value::Object(m.List({}, 0));
             const auto pair = nrbf::Value::Object(m.Pair(nrbf::Value::Int32(1), nrbf::Value::Object(m.Player("Ann", list))));
             return m.Bytes(m.Map(nrbf::Value::Int32(0), nrbf::Value::Object(m.Pairs({pair}))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataController::ResetForTests();
        for (const auto& e : fs::directory_iterator(fixture_.DataFolder())) fs::remove(e.path());
        MapDocument m;
        WriteFileBytes(c.file(m));
        // The result is not checked because it differs: the unreadable file gives false and the
        // one with a hidden entry gives true. Both leave the store empty, which is what matters
        // here.
        DataController::LoadPlayerData();
        ASSERT_TRUE(DataController::list_data.Empty());
        fs::remove(File());  // a clean-up tool, or the player, between the load and the first save

        fixture_.ClearLog();
        ASSERT_TRUE(DataController::SaveUsername("Bo", "cat"));
        ASSERT_EQ(fixture_.LogLines().size(), 1u);
        EXPECT_EQ(fixture_.LogLines()[0],
                  "The save file to be kept aside is gone, so there is nothing to keep; it is written anew: " +
                      File().string());
        EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Bo"}));
        EXPECT_EQ(DataController::GetSaveProblem(), DataController::SaveProblem::None);

        // The later games of the run reach the file too, with nothing more kept or logged.
        fixture_.ClearLog();
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(fixture_.LogLines().empty()) << fixture_.LogLines().front();
        EXPECT_EQ(FileRecords(File(), 1), 1);
        // Nothing was kept aside; the backup is the file this run wrote first.
        for (const auto& e : fs::directory_iterator(fixture_.DataFolder())) {
            if (e.path() == File()) continue;
            EXPECT_EQ(e.path(), profiles::SaveFile::BackupPath(File()));
        }
    }
}

TEST_F(DataControllerTest, BackgroundWritesTakeChangesMadeMeanwhileAndReportOnTheMainThreadInOrder) {
    using profiles::DataController;
    Create({"Ann"});
    // Ann was created before this call, so her write is already complete and not part of the count
    // taken next.
    DataController::SetBackgroundWork(true);
    const uint64_t before = DataController::WriteCount();
    // The loop asks for 200 writes. Requests that arrive while one is running are merged into the
    // next, so fewer writes run, yet the last one holds all 200 games.
    for (int i = 0; i < 200; ++i) DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    DataController::FinishWrites();
    EXPECT_EQ(FileRecords(File(), 1), 200);
    EXPECT_LT(DataController::WriteCount() - before, 200u) << "changes asked for while a write ran went into one write";
    EXPECT_EQ(DataController::GetSaveProblem(), Problem::None);

    // A failure's lines reach the log only on the main thread, in Update, in the order made.
    auto full = std::make_unique<profiles_testing::NoFreeDescriptors>();
    ASSERT_TRUE(full->Ok());
    fixture_.ClearLog();
    DataController::EditUsername(1, "Anna", "dog");
    // This waits for the worker but does not deliver its result, which opens a gap where the write
    // has failed and the main thread does not know it yet.
    DataController::WaitForBackgroundWork();
    full.reset();
    EXPECT_TRUE(fixture_.LogLines().empty());
    EXPECT_EQ(DataController::GetSaveProblem(), Problem::None) << "not known before the result is delivered";
    // Delivery happens here: the log line and the save problem both appear in this call and not
    // earlier.
    DataController::Update();
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    EXPECT_TRUE(fixture_.LogLines()[0].starts_with("Cannot write the save file: cannot create")) << fixture_.LogLines()[0];
    EXPECT_EQ(DataController::GetSaveProblem(), Problem::Other);

    // A clean exit writes once more what is not saved, and waits for it.
    DataController::FinishWrites();
    // The edit made while no descriptor was free was still unsaved, and FinishWrites tried it
    // again.
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Anna"}));
    EXPECT_EQ(DataController::GetSaveProblem(), Problem::None);
}

TEST_F(DataControllerTest, TheFirstWriteAfterABackgroundReadWritesEveryProfileAsItIsInMemory) {
    using profiles::DataController;
    // Alike but for the date of their one game, so that no profile passes for another.
    Create({"Ann", "Ann", "Ann"});
    // Each player gets one game, dated 03/01, 03/02 or 03/03 after the id.
    for (int32_t id : {1, 2, 3}) {
        DataController::SetDefaultUser(id);
        DataController::SaveRecordOfCurrentUser(Game("03/0" + std::to_string(id) + "/2024 10:00:00"));
    }
    DataController::ResetForTests();
    DataController::SetBackgroundWork(true);
    DataController::BeginLoadPlayerData();
    // The load takes the result of the read begun just above, waiting for it if need be.
    ASSERT_TRUE(DataController::LoadPlayerData());
    // The game goes on for a while.
    DataController::WaitForBackgroundWork();
    DataController::Update();
    DataController::SetDefaultUser(2);
    // Only player 2 changes. Players 1 and 3 must still reach the file complete, although nothing
    // touched them since they were read.
    DataController::SaveRecordOfCurrentUser(Game("03/09/2024 10:00:00"));
    DataController::FinishWrites();

    const auto bytes = profiles::SaveFile::Read(File());
    ASSERT_TRUE(bytes);
    const auto stored = profiles::SaveFileCodec::Decode(*bytes);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), DataController::list_data.Count());
    // The comparison goes index by index, so it covers the sequence as well as the contents.
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const auto& live = DataController::list_data.ElementAt(i);
        EXPECT_EQ((*stored)[i].id, live.key);
        // The cast limits the comparison to the part of the profile that is saved.
        EXPECT_EQ((*stored)[i].profile, static_cast<const profiles::SavedProfile&>(*live.value)) << "profile " << live.key;
    }
    EXPECT_EQ(FileRecords(File(), 2), 2);
}

TEST_F(DataControllerTest, AReadBegunByTheHostBeforeTheEngineIsTheOneTheStartTakes) {
    using profiles::DataController;
    Create({"Ann", "Bob"});
    DataController::ResetForTests();
    fixture_.ClearLog();
    DataController::SetBackgroundWork(true);
    // The folder is passed in because the engine, which normally supplies it, is not running yet
    // at this point of a real start.
    DataController::BeginLoadPlayerData(fixture_.DataFolder());
    // The read must have finished before the file is removed, or the result would depend on
    // timing.
    DataController::WaitForBackgroundWork();
    // The file went after the early read: a second read would find none.
    fs::remove(File());
    // This call has to keep the finished early read. Starting another would find no file and lose
    // both players.
    DataController::BeginLoadPlayerData();  // the start-up scene's, once the engine runs
    ASSERT_TRUE(DataController::LoadPlayerData());
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"1:Ann", "2:Bob"}));
    // There is no "No file" line, so the missing file was never looked for again.
    EXPECT_EQ(fixture_.LogLines(), (std::vector<std::string>{fixture_.DataFolder().string()}));
}

TEST_F(DataControllerTest, WritesInTheBackgroundSeeEveryChangeOfAProfileTheyCopied) {
    using profiles::DataController;
    DataController::SetBackgroundWork(true);
    Create({"Ann", "Bob"});
    DataController::SetDefaultUser(1);
    // The later date is saved first, which gives the sort further down something to change.
    DataController::SaveRecordOfCurrentUser(Game("03/02/2024 10:00:00"));
    DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    DataController::FinishWrites();
    // Sorting a profile, editing another, deleting one and creating one in its place.
    DataController::list_data.Find(1)->SortRecordsByDate();
    // The sort above does not ask for a write, so this edit of the other player is what makes one
    // run, and that write has to pick up the new order of player 1 as well.
    DataController::EditUsername(2, "Bea", "fox");
    DataController::FinishWrites();
    const auto bytes = profiles::SaveFile::Read(File());
    const auto stored = profiles::SaveFileCodec::Decode(*bytes);
    ASSERT_TRUE(stored);
    ASSERT_EQ((*stored)[0].profile.list_records->size(), 2u);
    EXPECT_EQ((*stored)[0].profile.list_records->front().date, "03/01/2024 10:00:00");
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann", "2:Bea"}));

    DataController::SetDefaultUser(2);
    DataController::DeleteDefaultUser();
    // With player 2 gone the largest id is 1, so the new profile gets 2 again, with the same name
    // and avatar as the deleted one. Whatever a background write copied of the old profile must
    // not stand in for the new.
    ASSERT_TRUE(DataController::SaveUsername("Bea", "fox"));
    // Creating the profile made it the default, so this game goes to the new player 2.
    DataController::SaveRecordOfCurrentUser(Game("03/03/2024 10:00:00"));
    DataController::FinishWrites();
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann", "2:Bea"}));
    EXPECT_EQ(FileRecords(File(), 2), 1);
    EXPECT_EQ(FileRecords(File(), 1), 2);
}

namespace {

// What the save file holds, profile by profile, against the store in memory.
void ExpectTheFileHoldsTheStore(const fs::path& file) {
    const auto bytes = profiles::SaveFile::Read(file);
    ASSERT_TRUE(bytes);
    const auto stored = profiles::SaveFileCodec::Decode(*bytes);
    ASSERT_TRUE(stored);
    const auto& store = profiles::DataController::list_data;
    // Equal counts are required first, because the loop uses one index for both sides.
    ASSERT_EQ(stored->size(), store.Count());
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const auto& live = store.ElementAt(i);
        EXPECT_EQ((*stored)[i].id, live.key);
        EXPECT_EQ((*stored)[i].profile, static_cast<const profiles::SavedProfile&>(*live.value)) << "profile " << live.key;
    }
}

}  // namespace

TEST_F(DataControllerTest, AfterManyGamesInTheBackgroundTheFileHoldsEveryProfileAsItIsInMemory) {
    using profiles::DataController;
    Create({"Ann", "Bob", "Cid", "Dee"});
    for (int32_t id = 1; id <= 4; ++id) {
        DataController::SetDefaultUser(id);
        // Each player starts with 20 games, dated 03/10 to 03/29.
        for (int k = 0; k < 20; ++k)
            DataController::SaveRecordOfCurrentUser(Game("03/" + std::to_string(10 + k) + "/2024 10:00:00"));
    }
    DataController::ResetForTests();
    DataController::SetBackgroundWork(true);
    DataController::BeginLoadPlayerData();
    ASSERT_TRUE(DataController::LoadPlayerData());

    // Games for each player in turn, with the graphs' sorting and renames in between, and the
    // frames' deliveries: writes start while others run and take what changed meanwhile.
    for (int g = 0; g < 30; ++g) {
        // The players take turns in the order 1, 2, 3, 4, so over 30 games players 1 and 2 get
        // eight each and players 3 and 4 get seven each.
        const int32_t id = 1 + g % 4;
        DataController::SetDefaultUser(id);
        // February dates lie before all the March ones, so the sort below really moves records and
        // does not find them in order already.
        DataController::SaveRecordOfCurrentUser(Game("02/" + std::to_string(10 + g % 18) + "/2024 09:00:00"));
        if (g % 7 == 0) DataController::list_data.Find(id)->SortRecordsByDate();
        // The renamed player is never the one who just played: at g = 0 player 1 plays and 2 is
        // renamed, at 10 player 3 plays and 4 is renamed, at 20 player 1 plays and 2 is renamed.
        if (g % 10 == 0) DataController::EditUsername(1 + (g + 1) % 4, "Renamed " + std::to_string(g), "fox");
        DataController::Update();
    }
    DataController::FinishWrites();
    ExpectTheFileHoldsTheStore(File());
    // Player 4 had 20 games and gained seven, at g = 3, 7, 11, 15, 19, 23 and 27.
    EXPECT_EQ(FileRecords(File(), 4), 27);

    // A record changed where it lies, which the store is not told of, still reaches the next
    // write, though that write is asked for by a change to another profile.
    auto& records = *DataController::list_data.Find(3)->list_records;
    // The changes go straight into the vector, including a string inside a nested list, so a write
    // that relied only on the store's own change marks would miss them.
    records[5].count_correct = 9;
    (*records[6].imgUsed)[0] = "face_09";
    DataController::SetDefaultUser(1);
    DataController::SaveRecordOfCurrentUser(Game("04/01/2024 10:00:00"));
    DataController::FinishWrites();
    ExpectTheFileHoldsTheStore(File());
}

// A request fixes the contents of the write at that moment. The worker must therefore not read
// live records, which the main thread is free to change as soon as the request returns.
TEST_F(DataControllerTest, AWriteHoldsTheStoreAsItWasWhenAskedForNotChangesMadeWhileItRuns) {
    using profiles::DataController;
    Create({"Ann"});
    DataController::SetBackgroundWork(true);
    for (int round = 0; round < 20; ++round) {
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
        // At once, while the write just asked for may be encoding: changes it must not see.
        auto& records = *DataController::list_data.Find(1)->list_records;
        // The back record is the one just saved, with a count of 1; the front one is the oldest
        // and has been in the file since the first round.
        records.back().count_correct = 50;
        records.front().imgInit = "changed";
        DataController::FinishWrites();  // asks for nothing more: the store was not told
        const auto bytes = profiles::SaveFile::Read(File());
        const auto stored = bytes ? profiles::SaveFileCodec::Decode(*bytes) : std::nullopt;
        ASSERT_TRUE(stored);
        const auto& written = *(*stored)[0].profile.list_records;
        ASSERT_EQ(written.size(), static_cast<std::size_t>(round + 1));
        // Memory says 50 by now, so a 1 in the file shows that the later change was not seen.
        EXPECT_EQ(written.back().count_correct, 1) << "round " << round;
        // In round 0 the front record is also the new one, and it is written before it is changed.
        // From round 1 on, the change made a round earlier comes before the request, so it belongs
        // in the file.
        EXPECT_EQ(written.front().imgInit, round == 0 ? "face_01" : "changed") << "round " << round;
    }
}

namespace {

// A store of one profile with `games` games, written as another program would (a new file).
void WriteOtherStore(const fs::path& file, const std::string& name, int games) {
    // The id 7 and the name differ from those of the run, so the two stores cannot be mistaken for
    // each other.
    profiles::SavedProfile other{name, "dog", std::vector<profiles::PlayerRecords>{}};
    for (int i = 0; i < games; ++i)
        other.list_records->push_back(profiles::PlayerRecords("04/01/2024 09:00:00", "face_02", 1, 0, std::vector<float>{2.0f},
                                                              std::vector<bool>{true}, std::vector<std::string>{"face_02"}));
    // The entry refers to the local profile, which lives until the write below is done.
    const profiles::SaveFileCodec::Entry entry{7, &other};
    ASSERT_TRUE(profiles::SaveFile::Write(file, profiles::SaveFileCodec::Encode(std::span(&entry, 1)), false).ok);
}

}  // namespace

// Before replacing the file, a write checks that it is still the one this run last read or wrote.
// If not, the other file is moved aside under its own name, the store in memory is written, and
// ChangedFileKeptAside reports it.
TEST_F(DataControllerTest, ASaveFileReplacedUnderTheRunningGameIsKeptAsideAndTheGameToldNotOverwrittenBlindly) {
    using profiles::DataController;
    struct Case {
        const char* name;
        bool file_at_start;  // the run began with a file of its own, or with none
    };
    for (const Case& c : {Case{"replaced after this run wrote it", true}, Case{"appeared where there was none", false}}) {
        SCOPED_TRACE(c.name);
        DataController::ResetForTests();
        fs::remove_all(fixture_.DataFolder());
        fs::create_directories(fixture_.DataFolder());
        if (c.file_at_start) {
            Create({"Ann"});
            DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
            // The reset stands for a new start of the game: the file with Ann's one game remains,
            // the memory does not.
            DataController::ResetForTests();
        }
        // The result is not checked, since it is false when there is no file at the start.
        DataController::LoadPlayerData();
        if (!c.file_at_start) Create({"Ann"});
        // Another device's copy, or a restore, put in place while the game runs.
        WriteOtherStore(File(), "Zed", 3);
        fixture_.ClearLog();
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:05:00"));
        const auto kept = FilesStartingWith(fixture_.DataFolder(), "playerInfo.dat.changed-elsewhere-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileRecords(kept[0], 7), 3) << "the other store is kept whole";
        EXPECT_TRUE(DataController::ChangedFileKeptAside());
        ASSERT_FALSE(fixture_.LogLines().empty());
        EXPECT_TRUE(fixture_.LogLines()[0].starts_with("The save file was changed by another program"))
            << fixture_.LogLines()[0];
        // Ann had one game in the file at the start, so hers are two now. In the other case this
        // is her first.
        EXPECT_EQ(FileRecords(File(), 1), c.file_at_start ? 2 : 1);

        // The next games replace the file this run wrote: nothing more is kept aside, and the
        // other store is still there after many writes.
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:10:00"));
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:15:00"));
        // The flag speaks of the latest write only, so an ordinary write clears it again.
        EXPECT_FALSE(DataController::ChangedFileKeptAside());
        EXPECT_EQ(FilesStartingWith(fixture_.DataFolder(), "playerInfo.dat.changed-elsewhere-").size(), 1u);
        EXPECT_EQ(FileRecords(kept[0], 7), 3);
    }
}

TEST_F(DataControllerTest, TheSaveStateTellsSavingFromSavedFromNotSaved) {
    using profiles::DataController;
    using State = DataController::SaveState;
    Create({"Ann"});
    EXPECT_EQ(DataController::GetSaveState(), State::Saved);

    // In the background: saving until the rename is done and its result delivered.
    DataController::SetBackgroundWork(true);
    std::mutex gate;
    // The test holds the mutex before any write can reach the hook. The worker then blocks on it
    // just before encoding, which keeps the write unfinished for as long as the test likes.
    std::unique_lock hold(gate);
    // The lambda refers to the local mutex, so it must be replaced or cleared before this test
    // ends.
    DataController::beforeEncodeForTests = [&] { std::lock_guard wait(gate); };
    DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    EXPECT_EQ(DataController::GetSaveState(), State::Saving);
    // There is no result to deliver yet, so a frame's update must leave the state at Saving.
    DataController::Update();
    EXPECT_EQ(DataController::GetSaveState(), State::Saving);
    EXPECT_EQ(FileRecords(File(), 1), 0) << "not in the file yet";
    // The gate has to open before FinishWrites, which would otherwise wait for a worker that is
    // itself waiting for this thread.
    hold.unlock();
    DataController::FinishWrites();
    EXPECT_EQ(DataController::GetSaveState(), State::Saved);
    EXPECT_EQ(FileRecords(File(), 1), 1);

    // A failure, including one that throws while the store is encoded, is a failed save that
    // the result screen tells, and the next try writes every game.
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    // The hook throws on the path of the write. The exception has to be caught there and turned
    // into a failed save, since one that escapes a thread ends the whole program.
    for (const Case& c : {Case{"a failure that throws", [] { throw std::runtime_error("a part failed"); }},
                          Case{"out of memory while encoding", [] { throw std::bad_alloc(); }}}) {
        SCOPED_TRACE(c.name);
        DataController::beforeEncodeForTests = c.fault;
        fixture_.ClearLog();
        DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:05:00"));
        // FinishWrites tries unsaved changes once more, and the hook is still set, so the state at
        // the end is still NotSaved.
        DataController::FinishWrites();
        EXPECT_EQ(DataController::GetSaveState(), State::NotSaved);
        EXPECT_EQ(DataController::GetSaveProblem(), Problem::Other);
        ASSERT_FALSE(fixture_.LogLines().empty());
        EXPECT_TRUE(fixture_.LogLines()[0].starts_with("Cannot write the save file: ")) << fixture_.LogLines()[0];
        // The hook is cleared while no write is running, and the retry then goes through with the
        // same data.
        DataController::beforeEncodeForTests = nullptr;
        DataController::RetryUnsaved();
        DataController::FinishWrites();
        EXPECT_EQ(DataController::GetSaveState(), State::Saved);
    }
    // One game passed the gate and each of the two failures added one, so three are in the file.
    EXPECT_EQ(FileRecords(File(), 1), 3);
}

TEST_F(DataControllerTest, AReadOnlyRunNeverWritesTheSaveFileAndSaysSo) {
    using profiles::DataController;
    Create({"Ann"});
    // The identity is compared again at the end, to show that the file was neither replaced nor
    // altered.
    const auto before = profiles::SaveFile::Identify(File());
    const uint64_t writes = DataController::WriteCount();
    DataController::SetReadOnly(true);
    // A game, an edit, a retry and the final flush each normally lead to a write, and in read-only
    // mode none of them may.
    DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    DataController::EditUsername(1, "Anna", "dog");
    DataController::RetryUnsaved();
    DataController::FinishWrites();
    EXPECT_EQ(DataController::WriteCount(), writes);
    EXPECT_EQ(profiles::SaveFile::Identify(File()), before);
    // The reason is reported although no write was tried, so the player learns that the games of
    // this run are not being saved.
    EXPECT_EQ(DataController::GetSaveProblem(), Problem::OpenElsewhere);
    EXPECT_EQ(DataController::GetSaveState(), DataController::SaveState::NotSaved);
    EXPECT_EQ(DataController::list_data.Find(1)->list_records->size(), 1u) << "the game plays on in memory";
}
