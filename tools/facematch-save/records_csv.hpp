// The answered rounds of every game as CSV, one line per round, for a spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "profiles/save_file_codec.hpp"

class RecordsCsv {
public:
    // A header line, then "player_id,name,date,round,face,seconds,correct" for each round a
    // record holds both a time and an answer for; round counts from 1. Control characters
    // other than the tab are dropped from cells, a cell a spreadsheet would run as a formula
    // gets a leading apostrophe, and cells with a comma or quote are quoted.
    static std::string Write(const std::vector<profiles::SaveFileCodec::Profile>& profiles);
};
