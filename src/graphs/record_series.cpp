// Reading and grouping a player's records for the graphs.
#include "graphs/record_series.hpp"

#include <algorithm>
#include <cstdint>
#include <set>

#include "culture/date_format.hpp"
#include "culture/date_time.hpp"
#include "engine/services.hpp"
#include "profiles/player_data.hpp"

namespace graphs {

namespace chr = std::chrono;

namespace {

// Date texts already reported: a record left out is logged once, not at every drawing.
std::set<std::string>& ReportedDates() {
    static std::set<std::string> reported;
    return reported;
}

void ReportUnreadable(const std::optional<std::string>& date) {
    std::string shown = date ? "\"" + *date + "\"" : std::string("none");
    if (!ReportedDates().insert(shown).second) return;
    engine::Log("Record left out of the graphs, its date cannot be read: " + shown);
}

BarValues Values(float correct, float incorrect, float total) {
    BarValues v{correct, incorrect, total, 0.0f, 0.0f};
    // A file may carry any counts: a total of zero (or below) draws an empty bar.
    if (total > 0.0f) {
        v.correctFraction = std::clamp(correct / total, 0.0f, 1.0f);
        v.incorrectFraction = std::clamp(incorrect / total, 0.0f, 1.0f);
    }
    return v;
}

template <class SameGroup>
std::vector<RecordGroup> Runs(const std::vector<DatedRecord>& records, SameGroup same) {
    std::vector<RecordGroup> groups;
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (groups.empty() || !same(records[groups.back().first], records[k])) groups.push_back({k, 0});
        ++groups.back().count;
    }
    return groups;
}

template <class Records>
std::vector<DatedRecord> ReadAll(const Records& records) {
    std::vector<DatedRecord> out;
    out.reserve(records.size());
    for (const auto& r : records) {
        auto when = r.date ? culture::ParseDateTime(*r.date) : std::nullopt;
        if (!when) {
            ReportUnreadable(r.date);
            continue;
        }
        out.push_back({&r, *when});
    }
    return out;
}

}  // namespace

std::vector<DatedRecord> ReadRecords(const std::vector<profiles::PlayerRecords>& records) { return ReadAll(records); }

std::vector<DatedRecord> ReadRecords(const profiles::RecordList& records) { return ReadAll(records); }

std::vector<DatedRecord> ReadRecords(const profiles::PlayerData& player) {
    if (!player.list_records) return {};
    return ReadRecords(*player.list_records);
}

std::vector<DatedRecord> ReadSortedRecords(profiles::PlayerData& player) {
    // Records in date order with every date readable, as the game writes them, are already what
    // sorting would leave: their dates are read once, not once to sort and again to draw.
    std::vector<DatedRecord> records = ReadRecords(player);
    const bool inOrder = player.list_records && records.size() == player.list_records->size() &&
                         std::is_sorted(records.begin(), records.end(),
                                        [](const DatedRecord& a, const DatedRecord& b) { return a.when < b.when; });
    if (inOrder) return records;
    player.SortRecordsByDate();
    return ReadRecords(player);
}

std::string DayKey(chr::local_seconds when) { return culture::FormatDate(when, "dd MMM yyyy"); }

std::vector<RecordGroup> GroupByDay(const std::vector<DatedRecord>& records) {
    // Equal calendar dates give equal day keys and the other way round, so the dates are
    // compared instead of formatting two texts per record.
    return Runs(records, [](const DatedRecord& start, const DatedRecord& r) {
        return culture::DateOf(start.when) == culture::DateOf(r.when);
    });
}

std::vector<RecordGroup> GroupByWeek(const std::vector<DatedRecord>& records) {
    return Runs(records, [](const DatedRecord& start, const DatedRecord& r) {
        return culture::DateOf(r.when) <= WeekSaturday(start.when);
    });
}

std::vector<RecordGroup> GroupByMonth(const std::vector<DatedRecord>& records) {
    return Runs(records, [](const DatedRecord& start, const DatedRecord& r) {
        chr::year_month_day a{culture::DateOf(start.when)};
        chr::year_month_day b{culture::DateOf(r.when)};
        return a.year() == b.year() && a.month() == b.month();
    });
}

chr::local_days WeekSunday(chr::local_seconds when) {
    return culture::AddDays(culture::DateOf(when), -culture::DayOfWeek(when));
}

chr::local_days WeekSaturday(chr::local_seconds when) {
    return culture::AddDays(culture::DateOf(when), 6 - culture::DayOfWeek(when));
}

BarValues GameValues(const profiles::PlayerRecords& record) {
    auto correct = static_cast<float>(record.count_correct);
    auto incorrect = static_cast<float>(record.count_incorrect);
    return Values(correct, incorrect, correct + incorrect);
}

BarValues GroupValues(const std::vector<DatedRecord>& records, const RecordGroup& group) {
    if (group.count == 0) return {};
    // 64-bit sums: a file may hold counts whose 32-bit sum would overflow.
    int64_t correct = 0;
    int64_t incorrect = 0;
    for (std::size_t k = group.first; k < group.first + group.count; ++k) {
        correct += records[k].record->count_correct;
        incorrect += records[k].record->count_incorrect;
    }
    auto n = static_cast<float>(group.count);
    return Values(static_cast<float>(correct) / n, static_cast<float>(incorrect) / n,
                  static_cast<float>(correct + incorrect) / n);
}

}  // namespace graphs
