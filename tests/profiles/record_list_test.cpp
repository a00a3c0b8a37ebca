// A record list's copies: what they share, and that a copy keeps what it held whatever becomes
// of the list it was made from (the save file's writer encodes such copies on its own thread).
#include "profiles/record_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using profiles::PlayerRecords;
using profiles::RecordList;

PlayerRecords Game(int n) {
    const std::string face = "face_" + std::to_string(n);
    return PlayerRecords("03/0" + std::to_string(1 + n % 9) + "/2024 10:00:00", face, n, 10 - n,
                         std::vector<float>(10, 0.5f * static_cast<float>(n)), std::vector<bool>(10, n % 2 == 0),
                         std::vector<std::string>(10, face));
}

std::vector<PlayerRecords> Games(int count) {
    std::vector<PlayerRecords> games;
    for (int n = 0; n < count; ++n) games.push_back(Game(n));
    return games;
}

TEST(RecordListTest, ReadsLikeTheVectorItWasMadeFrom) {
    const std::vector<PlayerRecords> games = Games(5);
    const RecordList list = games;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list, games);
    EXPECT_EQ(list.front(), games.front());
    EXPECT_EQ(list.back(), games.back());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), games.begin(), games.end()));
    EXPECT_EQ(list.end() - list.begin(), 5);
    EXPECT_EQ(list.begin()[3], games[3]);
    EXPECT_EQ((list.begin() + 4)->count_correct, 4);
    EXPECT_TRUE(RecordList{}.empty());
    EXPECT_EQ(RecordList{}, std::vector<PlayerRecords>{});
    EXPECT_NE(list, Games(4));

    // Equal records compare equal whether or not the lists share them.
    EXPECT_EQ(list, RecordList(games));
    EXPECT_FALSE(list.SharesAll(RecordList(games)));
    RecordList other = games;
    other[2].count_correct = 99;
    EXPECT_NE(list, other);
}

TEST(RecordListTest, ACopySharesTheRecordsUntilOneOfThemIsWritten) {
    RecordList list = Games(3);
    const RecordList copy = list;
    EXPECT_TRUE(copy.SharesAll(list));
    EXPECT_EQ(&copy[1], &std::as_const(list)[1]) << "a copy costs a pointer per record, not the record";

    // Reading through a writable list leaves the sharing as it is; writing ends it for that record only.
    const PlayerRecords* before = &std::as_const(list)[1];
    list[1].count_correct = 7;
    EXPECT_NE(&std::as_const(list)[1], before);
    EXPECT_EQ(&copy[1], before);
    EXPECT_EQ(&copy[0], &std::as_const(list)[0]);
    EXPECT_FALSE(copy.SharesAll(list));

    // A record the list holds alone is written in place, as many times as need be.
    const PlayerRecords* own = &std::as_const(list)[1];
    list[1].count_incorrect = 1;
    list[1].date.reset();
    EXPECT_EQ(&std::as_const(list)[1], own);
}

// Every way of changing a list, applied to the original and to a copy in turn: the other one
// keeps the records it held, and the changed one holds what the change made.
TEST(RecordListTest, AChangeToOneListNeverReachesItsCopies) {
    struct Case {
        const char* what;
        std::function<void(RecordList&)> change;
        std::function<void(std::vector<PlayerRecords>&)> expected;
    };
    const std::vector<Case> cases = {
        {"writing a field through []", [](RecordList& l) { l[1].count_correct = 42; },
         [](std::vector<PlayerRecords>& v) { v[1].count_correct = 42; }},
        {"writing a round's face", [](RecordList& l) { (*l[2].imgUsed)[0] = "other"; },
         [](std::vector<PlayerRecords>& v) { (*v[2].imgUsed)[0] = "other"; }},
        {"clearing a date through front()", [](RecordList& l) { l.front().date.reset(); },
         [](std::vector<PlayerRecords>& v) { v.front().date.reset(); }},
        {"replacing the last record through back()", [](RecordList& l) { l.back() = Game(9); },
         [](std::vector<PlayerRecords>& v) { v.back() = Game(9); }},
        {"appending", [](RecordList& l) { l.push_back(Game(8)); },
         [](std::vector<PlayerRecords>& v) { v.push_back(Game(8)); }},
        {"appending in place", [](RecordList& l) { l.emplace_back("d", "i", 1, 2, std::nullopt, std::nullopt, std::nullopt); },
         [](std::vector<PlayerRecords>& v) { v.emplace_back("d", "i", 1, 2, std::nullopt, std::nullopt, std::nullopt); }},
        {"dropping the last", [](RecordList& l) { l.pop_back(); }, [](std::vector<PlayerRecords>& v) { v.pop_back(); }},
        {"clearing", [](RecordList& l) { l.clear(); }, [](std::vector<PlayerRecords>& v) { v.clear(); }},
        {"reordering",
         [](RecordList& l) {
             l.Permute({3, 0, 2, 1});
         },
         [](std::vector<PlayerRecords>& v) {
             v = {v[3], v[0], v[2], v[1]};
         }},
        {"assigning another list", [](RecordList& l) { l = Games(2); }, [](std::vector<PlayerRecords>& v) { v = Games(2); }},
    };
    for (const Case& c : cases) {
        for (const bool change_the_copy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (change_the_copy ? ", on the copy" : ", on the original"));
            const std::vector<PlayerRecords> start = Games(4);
            RecordList original = start;
            RecordList copy = original;
            RecordList& changed = change_the_copy ? copy : original;
            const RecordList& kept = change_the_copy ? original : copy;
            c.change(changed);
            std::vector<PlayerRecords> expected = start;
            c.expected(expected);
            EXPECT_EQ(kept, start);
            EXPECT_EQ(changed, expected);
        }
    }
}

TEST(RecordListTest, ACopyReadOnAnotherThreadKeepsWhatItHeldWhileTheOriginalChanges) {
    RecordList list = Games(200);
    const std::vector<PlayerRecords> start = Games(200);
    for (int round = 0; round < 20; ++round) {
        const RecordList copy = list;
        const std::vector<PlayerRecords> held(copy.begin(), copy.end());
        bool same = false;
        std::thread reader([&] { same = copy == held; });
        for (std::size_t i = 0; i < list.size(); i += 3) list[i].count_correct += 1;
        list.push_back(Game(round));
        reader.join();
        EXPECT_TRUE(same) << "round " << round;
        EXPECT_EQ(copy, held) << "round " << round;
    }
    EXPECT_EQ(list.size(), 220u);
    EXPECT_EQ(list[0].count_correct, start[0].count_correct + 20);
    EXPECT_EQ(list[1], start[1]);
}

// A copy read and let go on another thread, as the save worker does: the list then changes its
// records in place, after the other thread's reads (ThreadSanitizer checks the order; the flag
// itself orders nothing).
TEST(RecordListTest, ARecordLetGoOnAnotherThreadIsChangedInPlaceAfterItsReads) {
    RecordList list = Games(50);
    const std::vector<PlayerRecords> start = Games(50);
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> letGo{false};
        bool same = false;
        std::thread reader([&, copy = list]() mutable {
            same = copy == start;
            copy.clear();
            letGo.store(true, std::memory_order_relaxed);
        });
        while (!letGo.load(std::memory_order_relaxed)) std::this_thread::yield();
        list[0].count_correct += 1;
        reader.join();
        EXPECT_TRUE(same) << "round " << round;
        list[0].count_correct -= 1;
    }
    EXPECT_EQ(list, start);
}

TEST(FaceNameTest, ReadsAndComparesLikeAnOptionalText) {
    using profiles::FaceName;
    const FaceName null;
    const FaceName empty("");
    const FaceName face = std::string("face_1_01");
    EXPECT_FALSE(null.has_value());
    EXPECT_FALSE(null);
    EXPECT_TRUE(empty.has_value()) << "an empty name is not a null one";
    EXPECT_EQ(*empty, "");
    EXPECT_EQ(face->size(), 9u);
    EXPECT_EQ(null.value_or("none"), "none");
    EXPECT_EQ(face.value_or("none"), "face_1_01");
    EXPECT_THROW((void)null.value(), std::bad_optional_access);
    EXPECT_EQ(std::optional<std::string>(null), std::nullopt);
    EXPECT_EQ(std::optional<std::string>(face), "face_1_01");

    // Equal texts are equal names, shared or not; null equals only null.
    EXPECT_EQ(face, FaceName("face_1_01"));
    EXPECT_EQ(null, FaceName(std::nullopt));
    EXPECT_FALSE(null == empty);
    EXPECT_FALSE(face == FaceName("face_1_02"));
    EXPECT_TRUE(face == std::optional<std::string>("face_1_01"));
    EXPECT_FALSE(null == std::optional<std::string>(""));
    EXPECT_TRUE(null == std::optional<std::string>());
    EXPECT_TRUE(face == std::string("face_1_01"));
    EXPECT_FALSE(null == "");

    // A copy shares the text.
    const FaceName copy = face;
    EXPECT_EQ(&*copy, &*face);
}

}  // namespace
