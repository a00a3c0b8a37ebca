// The record order of SortRecordsByDate.
#include "profiles/comparator_date.hpp"

#include "culture/date_time.hpp"

namespace profiles {

int32_t Comparator_Date::Compare(const PlayerRecords& x, const PlayerRecords& y) const {
    const auto a = x.date ? culture::ParseDateTime(*x.date) : std::nullopt;
    const auto b = y.date ? culture::ParseDateTime(*y.date) : std::nullopt;
    if (a && b) return *a < *b ? -1 : (*b < *a ? 1 : 0);
    if (a || b) return a ? 1 : -1;
    if (x.date == y.date) return 0;
    if (!x.date || !y.date) return x.date ? 1 : -1;
    return *x.date < *y.date ? -1 : 1;
}

}  // namespace profiles
