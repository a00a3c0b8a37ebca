// The record of one finished game.
#include "profiles/player_records.hpp"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace profiles {

const std::string* FaceName::Intern(std::string_view text) {
    // Never destroyed: a name may be read by whatever runs while the process ends.
    struct Table {
        std::mutex mutex;
        std::deque<std::string> texts;                                   // a deque keeps its elements where they are
        std::unordered_map<std::string_view, const std::string*> index;  // keys view `texts`
    };
    static Table& table = *new Table;
    const std::lock_guard lock(table.mutex);
    if (const auto it = table.index.find(text); it != table.index.end()) return it->second;
    const std::string& kept = table.texts.emplace_back(text);
    table.index.emplace(kept, &kept);
    return &kept;
}

PlayerRecords::PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                             int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                             std::optional<std::vector<bool>> correctAnswer, std::optional<Names> imgUsed)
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
