// The player store: ids, limits, the default player, orders, and what reaches the save file and the log.
#include "profiles/data_controller.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "canonical_store.hpp"
#include "engine/testing/fixture.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;

class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override { profiles::DataController::ResetForTests(); }
    void TearDown() override { profiles::DataController::ResetForTests(); }

    fs::path File() const { return fixture_.DataFolder() / "playerInfo.dat"; }
    // The profiles the save file holds, in its sequence, as "id:name" items.
    std::vector<std::string> FileProfiles() const {
        const auto bytes = profiles::SaveFile::Read(File());
        if (!bytes) return {"<no file>"};
        const auto profiles = profiles::SaveFileCodec::Decode(*bytes);
        if (!profiles) return {"<unreadable>"};
        std::vector<std::string> out;
        for (const auto& p : *profiles) out.push_back(std::to_string(p.id) + ":" + p.profile.name.value_or("<null>"));
        return out;
    }
    std::vector<std::string> MemoryProfiles() const {
        std::vector<std::string> out;
        for (const auto& e : profiles::DataController::list_data) out.push_back(std::to_string(e.key) + ":" + e.value->name.value_or("<null>"));
        return out;
    }
    void Create(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(profiles::DataController::SaveUsername(name, "cat"));
    }
    void WriteFileBytes(const std::vector<uint8_t>& bytes) {
        std::ofstream out(File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Fixture(const std::string& name) {
        std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/nrbf/data/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static profiles::PlayerRecords Game(const std::string& date) {
        return profiles::PlayerRecords(date, "face_01", 1, 0, std::vector<float>{1.5f}, std::vector<bool>{true},
                             std::vector<std::string>{"face_01"});
    }

    engine::testing::Fixture fixture_;
};

TEST_F(DataControllerTest, LoadingWithoutAFileLogsTheFolderAndNoFile) {
    EXPECT_FALSE(profiles::DataController::LoadPlayerData());
    EXPECT_EQ(fixture_.LogLines(), (std::vector<std::string>{fixture_.DataFolder().string(), "No file"}));
    EXPECT_TRUE(profiles::DataController::list_data.Empty());
    EXPECT_FALSE(fs::exists(File()));  // reading never creates the file
}

TEST_F(DataControllerTest, TheFirstProfileGetsIdOneAndBecomesTheDefaultPlayer) {
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    EXPECT_EQ(fixture_.Settings().GetInt("id", -1), 1);
    EXPECT_EQ(profiles::DataController::GetDefaultUserID(), 1);
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "Ann");
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records, std::vector<profiles::PlayerRecords>{});
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann"}));
}

TEST_F(DataControllerTest, ANewIdIsTheLargestPlusOneSoOnlyTheLargestDeletedIdComesBack) {
    struct Case {
        int32_t deleted;
        int32_t next;
    };
    for (const Case c : {Case{3, 3}, Case{2, 4}, Case{1, 4}}) {
        profiles::DataController::ResetForTests();
        fs::remove(File());
        Create({"a", "b", "c"});
        profiles::DataController::SetDefaultUser(c.deleted);
        profiles::DataController::DeleteDefaultUser();
        EXPECT_FALSE(fixture_.Settings().HasKey("id"));
        ASSERT_TRUE(profiles::DataController::SaveUsername("new", "dog"));
        EXPECT_EQ(profiles::DataController::GetDefaultUserID(), c.next) << "after deleting " << c.deleted;
    }
}

TEST_F(DataControllerTest, AFullStoreRefusesANewProfileWithoutWritingOrChangingTheDefault) {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(profiles::DataController::SaveUsername("p" + std::to_string(i), "cat"));
    profiles::DataController::SetDefaultUser(7);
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
    fs::remove(File());
    profiles::DataController::EditUsername(1, "", "dog");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->name, "Ann");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->avatarName, "cat");
    EXPECT_FALSE(fs::exists(File()));

    profiles::DataController::EditUsername(1, "Anna", "dog");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->avatarName, "dog");
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Anna"}));
}

TEST_F(DataControllerTest, DeletingWithoutADefaultPlayerRemovesNothingButStillWrites) {
    Create({"a", "b"});
    fixture_.Settings().DeleteKey("id");
    fs::remove(File());
    profiles::DataController::DeleteDefaultUser();
    EXPECT_EQ(profiles::DataController::list_data.Count(), 2u);
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:a", "2:b"}));
    EXPECT_FALSE(fixture_.Settings().HasKey("id"));
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "");
    EXPECT_EQ(profiles::DataController::GetDefaultSpriteAvatar(), nullptr);
}

TEST_F(DataControllerTest, SortByNameOrdersCaseInsensitivelyAndStablyAndReachesTheFileWithTheNextChange) {
    Create({"bob", "Alice", "alice", "Al", "ALICE"});
    profiles::DataController::SortByName();
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"4:Al", "2:Alice", "3:alice", "5:ALICE", "1:bob"}));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:bob", "2:Alice", "3:alice", "4:Al", "5:ALICE"}));  // sorting alone does not write

    profiles::DataController::SetDefaultUser(1);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"4:Al", "2:Alice", "3:alice", "5:ALICE", "1:bob"}));

    // Creating sorts by id first.
    ASSERT_TRUE(profiles::DataController::SaveUsername("Zed", "cat"));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:bob", "2:Alice", "3:alice", "4:Al", "5:ALICE", "6:Zed"}));
}

TEST_F(DataControllerTest, AStoreWrittenAndReadBackHasTheSameIdsProfilesRecordsAndSequence) {
    Create({"Ann", "สมชาย 😀", "Cy"});
    profiles::DataController::SetDefaultUser(2);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/02/2024 10:00:00"));
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 18:00:00"));
    profiles::DataController::SortByName();
    profiles::DataController::EditUsername(3, "Cy", "owl");
    std::vector<profiles::SaveFileCodec::Profile> before;
    for (const auto& e : profiles::DataController::list_data) before.push_back({e.key, *e.value});

    profiles::DataController::ResetForTests();
    fixture_.ClearLog();
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    std::vector<profiles::SaveFileCodec::Profile> after;
    for (const auto& e : profiles::DataController::list_data) after.push_back({e.key, *e.value});
    EXPECT_EQ(profiles_testing::CanonicalStore(after), profiles_testing::CanonicalStore(before));
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"1:Ann", "3:Cy", "2:สมชาย 😀"}));
    EXPECT_EQ(fixture_.LogLines(), (std::vector<std::string>{fixture_.DataFolder().string()}));
}

TEST_F(DataControllerTest, AProfileHeldBetweenFramesSeesLaterChangesAndStaysPut) {
    Create({"Ann"});
    profiles::PlayerData* held = profiles::DataController::GetDefaultPlayerData();
    Create({"Ben", "Cy", "Di"});
    profiles::DataController::SortByName();
    profiles::DataController::SetDefaultUser(1);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    profiles::DataController::EditUsername(1, "Anne", "owl");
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
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"foreign root", Fixture("mono_zoo.bin")},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profiles::DataController::ResetForTests();
        for (const auto& e : fs::directory_iterator(fixture_.DataFolder())) fs::remove(e.path());
        profiles::DataController::list_data.Add(9, std::make_unique<profiles::PlayerData>("stale", "cat"));  // the failed load clears it
        WriteFileBytes(c.bytes);
        fixture_.ClearLog();

        EXPECT_FALSE(profiles::DataController::LoadPlayerData());
        ASSERT_GE(fixture_.LogLines().size(), 2u);
        EXPECT_EQ(fixture_.LogLines()[1], "No Data");
        EXPECT_TRUE(profiles::DataController::list_data.Empty());
        EXPECT_EQ(*profiles::SaveFile::Read(File()), c.bytes);  // stays on disk until the next write

        fixture_.ClearLog();
        ASSERT_TRUE(profiles::DataController::SaveUsername("new", "cat"));
        ASSERT_EQ(fixture_.LogLines().size(), 1u);
        const std::string& line = fixture_.LogLines()[0];
        const std::string prefix = "The unreadable save file was kept as ";
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        const fs::path aside = line.substr(prefix.size());
        EXPECT_TRUE(aside.filename().string().starts_with("playerInfo.dat.unreadable-")) << aside;
        EXPECT_EQ(*profiles::SaveFile::Read(aside), c.bytes);
        EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:new"}));
        EXPECT_FALSE(fs::exists(profiles::SaveFile::BackupPath(File())));  // an unreadable file is no backup

        // Only the first write sets it aside.
        fixture_.ClearLog();
        ASSERT_TRUE(profiles::DataController::SaveUsername("second", "cat"));
        EXPECT_TRUE(fixture_.LogLines().empty());
    }
}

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
    EXPECT_FALSE(profiles::DataController::LoadPlayerData());
    ASSERT_GE(fixture_.LogLines().size(), 3u);
    EXPECT_EQ(fixture_.LogLines()[2], "The save file cannot be read: not a regular file: " + File().string());

    fixture_.ClearLog();
    ASSERT_TRUE(profiles::DataController::SaveUsername("new", "cat"));
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    const std::string prefix = "The unreadable save file was kept as ";
    ASSERT_TRUE(fixture_.LogLines()[0].starts_with(prefix)) << fixture_.LogLines()[0];
    EXPECT_TRUE(fs::is_fifo(fixture_.LogLines()[0].substr(prefix.size())));
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:new"}));
}

TEST_F(DataControllerTest, MonoFileLoadsInItsSequenceAndTheNextWriteKeepsItAsTheBackup) {
    WriteFileBytes(Fixture("mono_store.bin"));
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    EXPECT_EQ(MemoryProfiles(), (std::vector<std::string>{"3:bob", "1:x"}));
    profiles::DataController::SetDefaultUser(3);
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 2u);
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/03/2024 10:00:00"));
    EXPECT_EQ(*profiles::SaveFile::Read(profiles::SaveFile::BackupPath(File())), Fixture("mono_store.bin"));
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 3u);
}

TEST_F(DataControllerTest, TheLargestIdInAFileMakesCreatingRefuse) {
    profiles::SavedProfile p{"max", "cat", std::vector<profiles::PlayerRecords>{}};
    const profiles::SaveFileCodec::Entry entry{2147483647, &p};
    WriteFileBytes(profiles::SaveFileCodec::Encode(std::span(&entry, 1)));
    ASSERT_TRUE(profiles::DataController::LoadPlayerData());
    fixture_.ClearLog();
    EXPECT_FALSE(profiles::DataController::SaveUsername("one more", "cat"));
    EXPECT_EQ(profiles::DataController::list_data.Count(), 1u);
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    EXPECT_NE(fixture_.LogLines()[0].find("2147483647"), std::string::npos);
    EXPECT_FALSE(fixture_.Settings().HasKey("id"));
}

TEST_F(DataControllerTest, AFailedWriteIsLoggedAndTheChangeInMemoryStands) {
    Create({"Ann"});
    fs::create_directory(fixture_.DataFolder() / "playerInfo.dat.tmp");  // the write's temporary file cannot be made
    fixture_.ClearLog();
    profiles::DataController::EditUsername(1, "Anna", "dog");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->name, "Anna");
    ASSERT_EQ(fixture_.LogLines().size(), 1u);
    EXPECT_TRUE(fixture_.LogLines()[0].starts_with("Cannot write the save file: cannot create")) << fixture_.LogLines()[0];
    EXPECT_EQ(FileProfiles(), (std::vector<std::string>{"1:Ann"}));
}

TEST_F(DataControllerTest, RecordsWithoutADefaultPlayerOrForAMissingIdAreRefusedAndLogged) {
    Create({"Ann"});
    fixture_.Settings().DeleteKey("id");
    fixture_.ClearLog();
    profiles::DataController::SaveRecordOfCurrentUser(Game("03/01/2024 10:00:00"));
    profiles::DataController::EditUsername(9, "Nine", "cat");
    EXPECT_EQ(fixture_.LogLines().size(), 2u);
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->list_records->size(), 0u);
}

TEST_F(DataControllerTest, TheDefaultAvatarIsThePictureUnderTheAvatarFolder) {
    fixture_.Resources().AddSprite("avatar/cat");
    Create({"Ann"});
    const auto sprite = profiles::DataController::GetDefaultSpriteAvatar();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->path, "avatar/cat");
}

}  // namespace
