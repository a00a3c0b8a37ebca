// Both directions against Mono's real BinaryFormatter: its files load here with every field and
// the sequence intact, and the files written here deserialize under Mono to the same store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "canonical_store.hpp"
#include "process.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using profiles_testing::CanonicalStore;
using profiles_testing::Entries;
using profiles_testing::RunProcess;

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("facematch-interop-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    profiles_testing::ProcessResult Mono(std::vector<std::string> args) {
        args.insert(args.begin(), {MONO_PROGRAM, INTEROP_EXE});
        return RunProcess(args);
    }
    std::vector<profiles::SaveFileCodec::Profile> Decode(const fs::path& file) {
        std::string error;
        const auto bytes = profiles::SaveFile::Read(file, &error);
        EXPECT_TRUE(bytes) << error;
        auto profiles = bytes ? profiles::SaveFileCodec::Decode(*bytes, &error) : std::nullopt;
        EXPECT_TRUE(profiles) << file << ": " << error;
        return profiles.value_or(std::vector<profiles::SaveFileCodec::Profile>{});
    }
    void WriteOurs(const fs::path& file, const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
        const auto entries = Entries(profiles);
        ASSERT_TRUE(profiles::SaveFile::Write(file, profiles::SaveFileCodec::Encode(entries), false).ok);
    }

    fs::path dir_;
};

TEST_F(Interop, StoresMonoWritesLoadHereAndStoresWrittenHereLoadUnderMono) {
    for (const char* scenario : {"empty", "no_records", "many_records", "unicode", "capacity", "order", "shared"}) {
        SCOPED_TRACE(scenario);
        const fs::path theirs = dir_ / (std::string(scenario) + ".mono.bin");
        const fs::path ours = dir_ / (std::string(scenario) + ".ours.bin");
        const fs::path again = dir_ / (std::string(scenario) + ".again.bin");
        const auto written = Mono({"write", scenario, theirs.string()});
        ASSERT_EQ(written.exit_code, 0) << written.err;
        const auto mono_view = Mono({"dump", theirs.string()});
        ASSERT_EQ(mono_view.exit_code, 0) << mono_view.err;

        // Mono's file, read here: the same profiles, records and sequence as Mono reads.
        const auto profiles = Decode(theirs);
        EXPECT_EQ(CanonicalStore(profiles), mono_view.out);

        // Our file, read by Mono: the same store.
        WriteOurs(ours, profiles);
        const auto mono_reads_ours = Mono({"dump", ours.string()});
        ASSERT_EQ(mono_reads_ours.exit_code, 0) << mono_reads_ours.err;
        EXPECT_EQ(mono_reads_ours.out, mono_view.out);

        // And once more around: what Mono makes of our file, read here.
        ASSERT_EQ(Mono({"reserialize", ours.string(), again.string()}).exit_code, 0);
        EXPECT_EQ(CanonicalStore(Decode(again)), mono_view.out);

        // Ours is never the larger file for the same store (in "shared" Mono records one record
        // object twice, a sharing the store does not have).
        if (std::string(scenario) != "shared") {
            EXPECT_LE(fs::file_size(ours), fs::file_size(theirs));
        }
    }
}

TEST_F(Interop, ForeignRootClassesAreRefusedWithTheirClassNamed) {
    struct Case {
        const char* scenario;
        const char* class_name;
    };
    for (const Case c : {Case{"foreign_list", "System.Collections.Generic.List`1[[PlayerData"},
                         Case{"foreign_map", "System.Collections.Generic.Dictionary`2[[System.String"},
                         Case{"foreign_hashtable", "System.Collections.Hashtable"}}) {
        const fs::path file = dir_ / (std::string(c.scenario) + ".bin");
        ASSERT_EQ(Mono({"write", c.scenario, file.string()}).exit_code, 0);
        std::string error;
        const auto bytes = profiles::SaveFile::Read(file, &error);
        ASSERT_TRUE(bytes);
        EXPECT_FALSE(profiles::SaveFileCodec::Decode(*bytes, &error)) << c.scenario;
        EXPECT_NE(error.find(std::string("the root object is a ") + c.class_name), std::string::npos) << error;
    }
}

TEST_F(Interop, MonoReadsEmptyAndEdgeValuedStoresWrittenHere) {
    // Stores built here rather than by Mono: null lists and fields, an empty map, ids at the ends.
    std::vector<profiles::SaveFileCodec::Profile> profiles(3);
    profiles[0].id = 2147483647;
    profiles[0].profile.name = "max";
    profiles[1].id = 1;
    profiles[1].profile.list_records.emplace();
    profiles[1].profile.list_records->push_back(profiles::PlayerRecords(
        std::nullopt, "x", -1, 2147483647, std::vector<float>{}, std::vector<bool>{}, std::vector<std::string>{}));
    profiles[2].id = -2147483647 - 1;
    profiles[2].profile.avatarName = "";
    for (const auto& store : {std::vector<profiles::SaveFileCodec::Profile>{}, profiles}) {
        const fs::path file = dir_ / "built.bin";
        WriteOurs(file, store);
        const auto view = Mono({"dump", file.string()});
        ASSERT_EQ(view.exit_code, 0) << view.err;
        EXPECT_EQ(view.out, CanonicalStore(store));
    }
}

}  // namespace
