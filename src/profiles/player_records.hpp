// The record of one finished game, as the game makes it and the save file keeps it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/record_text.hpp"
#include "profiles/round_list.hpp"

namespace profiles {

// A face's name in a record: null, or a text kept once for the whole process. A store holds
// the same few face names in every record, ten times each; each distinct text is stored once
// and stays until the process ends, so a name is a 4-byte number, copied and compared as one.
// Reads like the optional<string> it stands for; the text never changes once made. Names may
// be made and read on any thread.
class FaceName {
public:
    FaceName() = default;
    FaceName(std::nullopt_t) {}                                              // NOLINT: implicit, as for an optional
    FaceName(std::string_view text) : id_(Intern(text)) {}                   // NOLINT
    FaceName(const std::string& text) : FaceName(std::string_view(text)) {}  // NOLINT
    FaceName(const char* text) : FaceName(std::string_view(text)) {}         // NOLINT
    FaceName(const std::optional<std::string>& text) {                       // NOLINT
        if (text) id_ = Intern(*text);
    }

    bool has_value() const { return id_ != 0; }
    explicit operator bool() const { return has_value(); }
    // The text; only with a value.
    const std::string& operator*() const { return TextOf(id_); }
    const std::string* operator->() const { return &TextOf(id_); }
    const std::string& value() const {
        if (!id_) throw std::bad_optional_access();
        return TextOf(id_);
    }
    std::string value_or(std::string fallback) const { return id_ ? TextOf(id_) : std::move(fallback); }
    void reset() { id_ = 0; }
    operator std::optional<std::string>() const {  // NOLINT: implicit, for code that reads optionals
        return id_ ? std::optional<std::string>(TextOf(id_)) : std::nullopt;
    }

    // Equal texts are one text: names compare by their number.
    friend bool operator==(const FaceName& a, const FaceName& b) { return a.id_ == b.id_; }
    friend bool operator==(const FaceName& a, const std::optional<std::string>& b) {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const FaceName& a, std::string_view b) { return a.id_ && *a == b; }
    friend bool operator==(const FaceName& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const FaceName& a, const char* b) { return a == std::string_view(b); }

private:
    // The texts are kept in blocks of kBlock, which never move once made; a name's number is
    // 1 + the text's place among them.
    static constexpr uint32_t kBlockBits = 10;
    static constexpr uint32_t kBlock = uint32_t{1} << kBlockBits;
    static constexpr uint32_t kBlocks = uint32_t{1} << 16;
    // The process's one copy of `text`: its number.
    static uint32_t Intern(std::string_view text);
    static const std::string& TextOf(uint32_t id) {
        const uint32_t at = id - 1;
        return blocks_[at >> kBlockBits].load(std::memory_order_acquire)[at & (kBlock - 1)];
    }
    // Zero before anything runs (constant-initialized), so names made while statics are made
    // find it ready. Blocks are never freed: a name may be read while the process ends.
    static inline std::atomic<std::string*> blocks_[kBlocks]{};

    uint32_t id_ = 0;  // 0: null
};
static_assert(sizeof(FaceName) == 4);

// A field the save file may hold as null is optional here, so that a file read and written
// again says exactly what it said before.
class PlayerRecords {
public:
    // A null name inside imgUsed stays null: .NET keeps it so, and a file read and written
    // back must not change.
    using Names = RoundList<FaceName, 10>;
    using Times = RoundList<float, 10>;
    using Answers = RoundList<bool, 16>;

    PlayerRecords() = default;
    PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                  int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                  std::optional<std::vector<bool>> correctAnswer, std::optional<Names> imgUsed);
    // The game's form: every round's face has a name.
    PlayerRecords(std::optional<std::string> date, std::optional<std::string> imgInit, int32_t count_correct,
                  int32_t count_incorrect, std::optional<std::vector<float>> timeSpent,
                  std::optional<std::vector<bool>> correctAnswer, const std::vector<std::string>& imgUsed);

    RecordText date;   // local date-time the game ended, "MM/dd/yyyy HH:mm:ss"
    FaceName imgInit;  // the reference face when the record was made
    int32_t count_correct = 0;
    int32_t count_incorrect = 0;
    std::optional<Times> timeSpent;        // seconds per round, round 1 first
    std::optional<Answers> correctAnswer;  // per round
    std::optional<Names> imgUsed;          // face judged per round

    bool operator==(const PlayerRecords&) const = default;
};

}  // namespace profiles
