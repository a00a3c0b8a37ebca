// Orders two game records by the date-time they carry.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "profiles/player_records.hpp"

namespace profiles {

// A record's date as read once, for sorting many records without reading a date per comparison.
struct DateKey {
    std::optional<std::chrono::local_seconds> when;  // none when the date cannot be read
    const RecordText* text = nullptr;
    std::size_t index = 0;  // where the record was
};

class Comparator_Date {
public:
    // Negative, zero or positive as x's date-time is earlier than, the same as, or later than
    // y's. A date that does not read as a date-time sorts before every readable one; such
    // dates compare among themselves by their text (a null date first), so that every order
    // of records sorts the same way.
    int32_t Compare(const PlayerRecords& x, const PlayerRecords& y) const;

    // The same order on dates read beforehand.
    static DateKey Key(const PlayerRecords& record, std::size_t index);
    static int32_t Compare(const DateKey& x, const DateKey& y);
};

}  // namespace profiles
