// Before the first write over the save file: what lies there is found out, and history the game
// cannot see is kept under another name or else not replaced.
#include "profiles/kept_aside_policy.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using profiles::KeptAsidePolicy;
using State = KeptAsidePolicy::FileState;

class KeptAsidePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("facematch-kept-aside-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "playerInfo.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Put(const std::vector<uint8_t>& bytes) {
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Every file in the folder but the save file itself.
    std::vector<fs::path> Others() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path() != file_) out.push_back(e.path());
        return out;
    }

    fs::path dir_, file_;
};

TEST_F(KeptAsidePolicyTest, WhatLiesThereDecidesWhetherItIsKeptAside) {
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'o', 'r', 'e'};
    const std::vector<uint8_t> store = profiles::SaveFileCodec::Encode({});
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;  // null: no file at the save path
        State before;
        std::vector<std::string> unread;  // what the load left unread
        State after;
        bool kept;
        std::string logStart;  // empty: nothing logged
    };
    const Case cases[] = {
        {"nothing there, never looked at", nullptr, State::Unknown, {}, State::Absent, false, ""},
        {"a store, never looked at", &store, State::Unknown, {}, State::Good, false, ""},
        {"garbage, never looked at",
         &garbage,
         State::Unknown,
         {},
         State::KeptAside,
         true,
         "The unreadable save file was kept as "},
        {"loaded as unreadable",
         &garbage,
         State::Unreadable,
         {},
         State::KeptAside,
         true,
         "The unreadable save file was kept as "},
        {"loaded with data left unread",
         &store,
         State::Hidden,
         {"an entry", "a record"},
         State::KeptAside,
         true,
         "The save file holds what this game does not read (an entry; a record); it was kept as "},
        {"kept aside already", &garbage, State::KeptAside, {}, State::KeptAside, false, ""},
        {"written by this run", &store, State::Good, {}, State::Good, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.bytes) Put(*c.bytes);
        State state = c.before;
        bool identityKnown = false;
        std::optional<profiles::SaveFile::FileIdentity> identity;
        std::vector<std::string> log;
        const auto result = KeptAsidePolicy::Apply(file_, c.unread, state, identityKnown, identity, log);
        EXPECT_TRUE(result.replace);
        EXPECT_EQ(state, c.after);
        EXPECT_EQ(result.kept, c.kept);
        // A file looked at now is known by its identity, so that a later change to it is seen.
        if (c.before == State::Unknown) {
            EXPECT_TRUE(identityKnown);
            EXPECT_EQ(identity.has_value(), c.bytes != nullptr);
        }
        const auto others = Others();
        if (c.kept) {
            ASSERT_EQ(others.size(), 1u);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], c.logStart + others[0].string());
            // The copy holds the file's bytes; the file stays in place for the write to replace.
            EXPECT_EQ(profiles::SaveFile::Read(others[0]), *c.bytes);
            EXPECT_EQ(profiles::SaveFile::Read(file_), *c.bytes);
        } else {
            EXPECT_TRUE(others.empty());
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

TEST_F(KeptAsidePolicyTest, WhatLiesAtThePathWhenTheFirstWriteComesDecidesWhatIsKept) {
    // The run loaded a file it must keep aside; by the time of the first write another program
    // may have left it, deleted it or put another one in its place.
    const std::vector<uint8_t> loaded = {'o', 'l', 'd'};
    const std::vector<uint8_t> other = {'o', 't', 'h', 'e', 'r'};
    enum class AtWrite { TheLoadedFile, Nothing, AnotherFile };
    struct Case {
        const char* name;
        State before;
        AtWrite there;
        State after;
        bool kept;
        std::string logStart;
    };
    const std::string gone = "The save file to be kept aside is gone, so there is nothing to keep; it is written anew: ";
    const Case cases[] = {
        {"unreadable, still there", State::Unreadable, AtWrite::TheLoadedFile, State::KeptAside, true,
         "The unreadable save file was kept as "},
        {"unreadable, deleted", State::Unreadable, AtWrite::Nothing, State::Absent, false, gone},
        {"unreadable, replaced", State::Unreadable, AtWrite::AnotherFile, State::KeptAside, true,
         "The unreadable save file was kept as "},
        {"data left unread, deleted", State::Hidden, AtWrite::Nothing, State::Absent, false, gone},
        {"data left unread, replaced", State::Hidden, AtWrite::AnotherFile, State::KeptAside, true,
         "The save file holds what this game does not read (a record); it was kept as "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Put(loaded);
        const auto identityAtLoad = profiles::SaveFile::Identify(file_);
        ASSERT_TRUE(identityAtLoad);
        if (c.there != AtWrite::TheLoadedFile) fs::remove(file_);
        if (c.there == AtWrite::AnotherFile) Put(other);

        State state = c.before;
        bool identityKnown = true;
        std::optional<profiles::SaveFile::FileIdentity> identity = identityAtLoad;
        std::vector<std::string> log;
        const std::vector<std::string> unread = c.before == State::Hidden ? std::vector<std::string>{"a record"}
                                                                          : std::vector<std::string>{};
        const auto result = KeptAsidePolicy::Apply(file_, unread, state, identityKnown, identity, log);
        EXPECT_TRUE(result.replace);
        EXPECT_EQ(state, c.after);
        EXPECT_EQ(result.kept, c.kept);
        EXPECT_TRUE(identityKnown);
        ASSERT_EQ(log.size(), 1u);
        const auto others = Others();
        if (c.there == AtWrite::Nothing) {
            // Nothing to keep: a file that turns up before the write is not the one loaded.
            EXPECT_EQ(log[0], c.logStart + file_.string());
            EXPECT_FALSE(identity.has_value());
            EXPECT_TRUE(others.empty());
            EXPECT_FALSE(fs::exists(file_));
            continue;
        }
        // Whatever lies there is kept; the write still compares it with the file loaded.
        EXPECT_EQ(identity, identityAtLoad);
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(log[0], c.logStart + others[0].string());
        const auto& bytes = c.there == AtWrite::AnotherFile ? other : loaded;
        EXPECT_EQ(profiles::SaveFile::Read(others[0]), bytes);
        EXPECT_EQ(profiles::SaveFile::Read(file_), bytes);
    }
}

TEST_F(KeptAsidePolicyTest, AFileThatCannotBeKeptAsideIsNotToBeReplacedAndTheReasonIsGiven) {
    // A save file whose name leaves no room for the tag of a second name: no copy can be made,
    // even as root.
    file_ = dir_ / std::string(240, 'p');
    const std::vector<uint8_t> garbage = {'x', 'y', 'z'};
    Put(garbage);
    State state = State::Unreadable;
    bool identityKnown = false;
    std::optional<profiles::SaveFile::FileIdentity> identity;
    std::vector<std::string> log;
    const auto result = KeptAsidePolicy::Apply(file_, {}, state, identityKnown, identity, log);
    EXPECT_FALSE(result.replace);
    EXPECT_FALSE(result.kept);
    EXPECT_EQ(result.error_number, ENAMETOOLONG);
    EXPECT_EQ(state, State::Unreadable);  // tried again before the next write
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Cannot keep the unreadable save file aside, so it is not replaced: ")) << log[0];
    EXPECT_TRUE(Others().empty());
    EXPECT_EQ(profiles::SaveFile::Read(file_), garbage);
}

}  // namespace
