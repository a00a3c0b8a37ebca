// The record order of SortRecordsByDate.
#include "profiles/comparator_date.hpp"

#include "culture/date_time.hpp"

namespace profiles {

// Reads a record's date into a key once, so that sorting compares keys alone. A key points at the
// record's own date text, so the record must stay alive and in place while the key is used.
DateKey Comparator_Date::Key(const PlayerRecords& record, std::size_t index) {
    return {record.date ? culture::ParseDateTime(*record.date) : std::nullopt, &record.date, index};
}

int32_t Comparator_Date::Compare(const DateKey& x, const DateKey& y) {
    const auto& a = x.when;
    const auto& b = y.when;
    if (a && b) return *a < *b ? -1 : (*b < *a ? 1 : 0);
    if (a || b) return a ? 1 : -1;
    const RecordText& s = *x.text;
    const RecordText& t = *y.text;
    if (s == t) return 0;
    // Just one is null here, since two nulls compared equal above.
    if (!s || !t) return s ? 1 : -1;
    return *s < *t ? -1 : 1;
}

int32_t Comparator_Date::Compare(const PlayerRecords& x, const PlayerRecords& y) const {
    return Compare(Key(x, 0), Key(y, 0));
}

}  // namespace profiles
