// The record of one finished game.
#include "profiles/player_records.hpp"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace profiles {

uint32_t FaceName::Intern(std::string_view text) {
    struct Table {
        std::mutex mutex;
        uint32_t count = 0;
        std::unordered_map<std::string_view, uint32_t> index;  // keys view the kept texts
    };
    static Table& table = *new Table;  // never destroyed, as the texts
    const std::lock_guard lock(table.mutex);
    if (const auto it = table.index.find(text); it != table.index.end()) return it->second;
    const uint32_t at = table.count;
    if (at >= kBlock * kBlocks) throw std::length_error("FaceName: more distinct face names than a process keeps");
    std::atomic<std::string*>& block = blocks_[at >> kBlockBits];
    if ((at & (kBlock - 1)) == 0) block.store(new std::string[kBlock], std::memory_order_release);
    // Written before the number is handed out: whoever reads it has the number after this.
    std::string& kept = block.load(std::memory_order_relaxed)[at & (kBlock - 1)];
    kept.assign(text);
    ++table.count;
    table.index.emplace(kept, at + 1);
    return at + 1;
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
