// Reading a player's records for the graphs: dates, day, week and month groups, averages.
#include "graphs/record_series.hpp"

#include <gtest/gtest.h>

#include "graph_test_support.hpp"

namespace {

using graphs::testing::Game;
using graphs::testing::When;

// Checks the steps between a player's stored records and the bars: reading dates, sorting,
// grouping and averaging. ReadRecords or ReadSortedRecords gives the records to draw; the group
// functions cut such a list into runs, and GroupValues averages one run. Sizes reduces groups to
// their counts, so a whole grouping compares as a list such as 2, 1, 3. The tests that sort go
// through the static profile store and empty it before and after.
std::vector<size_t> Sizes(const std::vector<graphs::RecordGroup>& groups) {
    std::vector<size_t> out;
    for (const auto& g : groups) out.push_back(g.count);
    return out;
}

struct GroupCase {
    const char* name;
    std::vector<std::string> dates;
    std::vector<size_t> days, weeks, months;
};

TEST(RecordSeries, GroupsByDayWeekAndMonth) {
    // Weeks run from Sunday to Saturday: Saturday 7 March at 23:59 belongs with Wednesday the 4th,
    // Sunday the 8th at 00:01 starts a new one. Days join only their neighbours, so days A B A
    // give 1, 1, 1 while the week they share gives 3.
    const GroupCase cases[] = {
        {"A A B C C C",
         {When(2020, 3, 2, 9), When(2020, 3, 2, 18), When(2020, 3, 4), When(2020, 3, 9, 8), When(2020, 3, 9, 9),
          When(2020, 3, 9, 23, 59, 59)},
         {2, 1, 3},
         {3, 3},
         {6}},
        {"A B A: equal days apart never share a group",
         {When(2020, 3, 2), When(2020, 3, 3), When(2020, 3, 2)},
         {1, 1, 1},
         {3},
         {3}},
        {"Wednesday, Saturday 23:59, Sunday 00:01",
         {When(2020, 3, 4, 10), When(2020, 3, 7, 23, 59), When(2020, 3, 8, 0, 1)},
         {1, 1, 1},
         {2, 1},
         {3}},
        {"a week started late on Wednesday still reaches Saturday 23:59",
         {When(2020, 3, 4, 23, 59, 59), When(2020, 3, 7, 23, 59, 59)},
         {1, 1},
         {2},
         {2}},
        {"January of two years", {When(2020, 1, 5), When(2020, 1, 31), When(2021, 1, 2)}, {1, 1, 1}, {1, 1, 1}, {2, 1}},
        {"the turn of a month inside one week", {When(2020, 1, 31), When(2020, 2, 1)}, {1, 1}, {2}, {1, 1}},
        {"no records", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<profiles::PlayerRecords> records;
        for (const auto& d : c.dates) records.push_back(Game(d, 5, 5));
        const auto read = graphs::ReadRecords(records);
        ASSERT_EQ(read.size(), records.size()) << c.name;
        EXPECT_EQ(Sizes(graphs::GroupByDay(read)), c.days) << c.name;
        EXPECT_EQ(Sizes(graphs::GroupByWeek(read)), c.weeks) << c.name;
        EXPECT_EQ(Sizes(graphs::GroupByMonth(read)), c.months) << c.name;
    }
}

TEST(RecordSeries, TheWeekOfAWednesdayRunsFromSundayToSaturday) {
    // The late hour shows that the time of day is dropped: 23:00 on the 4th gives plain dates, the
    // 1st and the 7th.
    auto wednesday = *culture::MakeDateTime(2020, 3, 4, 23, 0);
    EXPECT_EQ(graphs::WeekSunday(wednesday), culture::DateOf(*culture::MakeDateTime(2020, 3, 1)));
    EXPECT_EQ(graphs::WeekSaturday(wednesday), culture::DateOf(*culture::MakeDateTime(2020, 3, 7)));
    EXPECT_EQ(graphs::DayKey(wednesday), "04 Mar 2020");
}

struct ValueCase {
    std::vector<std::pair<int, int>> games;
    graphs::BarValues expected;
};

TEST(RecordSeries, GroupAveragesAndFractions) {
    // Expected values stand in the order correct, incorrect, total and the two fractions. In the
    // last case (0 + 4) / 2 = 2: the game without answers still counts in the divisor, the average
    // total is 2 and the fraction 2 / 2 = 1.
    const ValueCase cases[] = {
        {{{7, 3}}, {7, 3, 10, 0.7f, 0.3f}},
        {{{7, 3}, {8, 2}}, {7.5f, 2.5f, 10, 0.75f, 0.25f}},
        {{{7, 3}, {8, 2}, {6, 4}}, {7, 3, 10, 0.7f, 0.3f}},
        {{{0, 0}}, {0, 0, 0, 0, 0}},  // no answers: an empty bar
        {{{0, 0}, {4, 0}}, {2, 0, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<profiles::PlayerRecords> records;
        for (auto [right, wrong] : c.games) records.push_back(Game(When(2020, 3, 4), right, wrong));
        const auto read = graphs::ReadRecords(records);
        const auto v = graphs::GroupValues(read, {0, read.size()});
        EXPECT_FLOAT_EQ(v.correct, c.expected.correct);
        EXPECT_FLOAT_EQ(v.incorrect, c.expected.incorrect);
        EXPECT_FLOAT_EQ(v.total, c.expected.total);
        EXPECT_FLOAT_EQ(v.correctFraction, c.expected.correctFraction);
        EXPECT_FLOAT_EQ(v.incorrectFraction, c.expected.incorrectFraction);
    }
    // A single game without answers has nothing to divide by; its fractions are 0, not NaN.
    const auto empty = graphs::GameValues(Game(When(2020, 3, 4), 0, 0));
    EXPECT_EQ(empty.correctFraction, 0.0f);
    EXPECT_EQ(empty.incorrectFraction, 0.0f);
}

TEST(RecordSeries, ReadingSortedSortsTheStoreOnlyWhereItIsOutOfOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> dates;
        std::vector<int> drawn, stored;  // count_correct of what is drawn, of the store after
        bool changed;
    };
    const std::string a = When(2020, 3, 1, 9), b = When(2020, 3, 1, 18), c = When(2020, 3, 2, 10);
    // Each game's count_correct is its place in dates, so the numbers show where it went: b, c, a
    // sorts to 2, 0, 1. An unreadable date moves to the front of the store, which changes the
    // store even when the readable dates are in order.
    const Case cases[] = {
        {"in order", {a, b, c}, {0, 1, 2}, {0, 1, 2}, false},
        {"equal instants", {a, a, b}, {0, 1, 2}, {0, 1, 2}, false},
        {"out of order", {b, c, a}, {2, 0, 1}, {2, 0, 1}, true},
        {"readable in order, an unreadable date last", {a, b, "soon"}, {0, 1}, {2, 0, 1}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::Fixture f;
        profiles::DataController::ResetForTests();
        std::vector<profiles::PlayerRecords> records;
        for (size_t i = 0; i < k.dates.size(); ++i) records.push_back(Game(k.dates[i], static_cast<int>(i), 1));
        profiles::PlayerData* player = graphs::testing::StorePlayer(std::move(records));
        // Taken after storing, so a later difference comes from the read alone.
        const uint64_t revision = player->Revision();
        std::vector<int> drawn, stored;
        for (const auto& r : graphs::ReadSortedRecords(*player)) drawn.push_back(r.record->count_correct);
        // Read after the loop above, since ReadSortedRecords sorts the store itself.
        for (const auto& r : *player->list_records) stored.push_back(r.count_correct);
        EXPECT_EQ(drawn, k.drawn);
        EXPECT_EQ(stored, k.stored);
        EXPECT_EQ(player->Revision() != revision, k.changed);
        // The store is static and would carry this player into the next test.
        profiles::DataController::ResetForTests();
    }
}

TEST(RecordSeries, AnUnreadableDateIsLeftOutLoggedOnceAndKept) {
    engine::testing::Fixture f;
    profiles::DataController::ResetForTests();
    profiles::PlayerData* player = graphs::testing::StorePlayer(
        {Game(When(2020, 3, 2, 10), 7, 3), Game("yesterday at noon", 5, 5), Game(When(2020, 3, 1, 18), 6, 4),
         Game(When(2020, 3, 1, 9), 1, 9)});
    (*player->list_records)[3].date.reset();  // a null date, as a damaged file may hold

    const auto first = graphs::ReadSortedRecords(*player);
    // The second read is there for the log checks below: two reads, one message for each
    // unreadable date.
    const auto second = graphs::ReadSortedRecords(*player);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 2u);
    // 6 is the game of 1 March 18:00 and 7 that of 2 March, so they come out by date and not in
    // stored order.
    EXPECT_EQ(first[0].record->count_correct, 6);
    EXPECT_EQ(first[1].record->count_correct, 7);
    // Still in the store, sorted before every readable record.
    ASSERT_EQ(player->list_records->size(), 4u);
    // A missing date sorts before an unreadable text.
    EXPECT_FALSE((*player->list_records)[0].date.has_value());
    EXPECT_EQ((*player->list_records)[1].date, "yesterday at noon");
    EXPECT_EQ(f.CountLogged("Record left out of the graphs, its date cannot be read: \"yesterday at noon\""), 1);
    EXPECT_EQ(f.CountLogged("Record left out of the graphs, its date cannot be read: none"), 1);
    profiles::DataController::ResetForTests();
}

}  // namespace
