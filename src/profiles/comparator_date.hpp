// Orders two game records by the date-time they carry.
#pragma once

#include <cstdint>

#include "profiles/player_records.hpp"

namespace profiles {

class Comparator_Date {
public:
    // Negative, zero or positive as x's date-time is earlier than, the same as, or later than
    // y's. A date that does not read as a date-time sorts before every readable one; such
    // dates compare among themselves by their text (a null date first), so that every order
    // of records sorts the same way.
    int32_t Compare(const PlayerRecords& x, const PlayerRecords& y) const;
};

}  // namespace profiles
