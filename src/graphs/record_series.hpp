// A player's records as the graphs read them: readable dates, day keys, and groups by day,
// week and month with their averages. Free of screens, so that other views can share it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "profiles/player_records.hpp"
#include "profiles/record_list.hpp"

namespace profiles {
class PlayerData;
}

namespace graphs {

// A record whose date reads back as a local date-time.
struct DatedRecord {
    const profiles::PlayerRecords* record = nullptr;
    std::chrono::local_seconds when{};
};

// Records first .. first + count - 1 of a DatedRecord list.
struct RecordGroup {
    std::size_t first = 0;
    std::size_t count = 0;
};

// What one bar shows: the two values and the two segment fractions. A group (or a game) with
// no answers has all five at 0, so nothing is ever divided by zero.
struct BarValues {
    float correct = 0.0f;
    float incorrect = 0.0f;
    float total = 0.0f;
    float correctFraction = 0.0f;
    float incorrectFraction = 0.0f;
};

// The records in the order given, each with its date-time. A record whose date cannot be read
// is left out (it stays in the store and the file) and logged once per run, the first time a
// reading meets that date text.
// The DatedRecords point into `records`, which must outlive them.
std::vector<DatedRecord> ReadRecords(const std::vector<profiles::PlayerRecords>& records);
std::vector<DatedRecord> ReadRecords(const profiles::RecordList& records);
std::vector<DatedRecord> ReadRecords(const profiles::PlayerData& player);
// Sorts the player's records in the store by date (oldest first), then reads them.
std::vector<DatedRecord> ReadSortedRecords(profiles::PlayerData& player);

// "dd MMM yyyy": two records belong to the same day exactly when these texts are equal.
std::string DayKey(std::chrono::local_seconds when);

// Runs of consecutive records with the same day key.
std::vector<RecordGroup> GroupByDay(const std::vector<DatedRecord>& records);
// Weeks: a group starts at the first record not yet taken and takes every following record
// dated on or before the Saturday that ends the week start's Sunday-to-Saturday week.
std::vector<RecordGroup> GroupByWeek(const std::vector<DatedRecord>& records);
// Runs of consecutive records in the same calendar month of the same year.
std::vector<RecordGroup> GroupByMonth(const std::vector<DatedRecord>& records);

// The Sunday and the Saturday of the week that holds a date.
std::chrono::local_days WeekSunday(std::chrono::local_seconds when);
std::chrono::local_days WeekSaturday(std::chrono::local_seconds when);

// One game: its counts and the fractions of its answers.
BarValues GameValues(const profiles::PlayerRecords& record);
// A group: the average counts per game and the fractions of the average total.
BarValues GroupValues(const std::vector<DatedRecord>& records, const RecordGroup& group);

}  // namespace graphs
