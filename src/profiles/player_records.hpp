// The record of one finished game, as the game makes it and the save file keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace profiles {

// A field the save file may hold as null is optional here, so that a file read and written
// again says exactly what it said before.
class PlayerRecords {
public:
    // A null name inside imgUsed stays null: .NET keeps it so, and a file read and written
    // back must not change.
    using Names = std::vector<std::optional<std::string>>;

    PlayerRecords() = default;
    PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                  int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                  std::optional<std::vector<bool>> correctAnswer, std::optional<Names> imgUsed);
    // The game's form: every round's face has a name.
    PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                  int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                  std::optional<std::vector<bool>> correctAnswer, const std::vector<std::string>& imgUsed);

    std::optional<std::string> date;     // local date-time the game ended, "MM/dd/yyyy HH:mm:ss"
    std::optional<std::string> imgInit;  // the reference face when the record was made
    int32_t count_correct = 0;
    int32_t count_incorrect = 0;
    std::optional<std::vector<float>> timeSpent;      // seconds per round, round 1 first
    std::optional<std::vector<bool>> correctAnswer;   // per round
    std::optional<Names> imgUsed;                     // face judged per round

    bool operator==(const PlayerRecords&) const = default;
};

}  // namespace profiles
