// The record of one finished game.
#include "profiles/player_records.hpp"

namespace profiles {

PlayerRecords::PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                             int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                             std::optional<std::vector<bool>> correctAnswer,
                             std::optional<Names> imgUsed)
    : date(std::move(date)),
      imgInit(std::move(imgInit)),
      count_correct(count_correct),
      count_incorrect(count_incorrect),
      timeSpent(std::move(timeSpent)),
      correctAnswer(std::move(correctAnswer)),
      imgUsed(std::move(imgUsed)) {}

PlayerRecords::PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                             int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                             std::optional<std::vector<bool>> correctAnswer, const std::vector<std::string>& imgUsed)
    : PlayerRecords(std::move(date), std::move(imgInit), count_correct, count_incorrect, std::move(timeSpent),
                    std::move(correctAnswer), Names(imgUsed.begin(), imgUsed.end())) {}

}  // namespace profiles
