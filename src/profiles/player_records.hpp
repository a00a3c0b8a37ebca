// The record of one finished game, as the game makes it and the save file keeps it.
#pragma once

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
// and stays until the process ends, so a name is one pointer, copied and compared as one.
// Reads like the optional<string> it stands for; the text never changes once made. Names may
// be made and read on any thread.
class FaceName {
public:
    FaceName() = default;
    FaceName(std::nullopt_t) {}                                              // NOLINT: implicit, as for an optional
    FaceName(std::string_view text) : text_(Intern(text)) {}                 // NOLINT
    FaceName(const std::string& text) : FaceName(std::string_view(text)) {}  // NOLINT
    FaceName(const char* text) : FaceName(std::string_view(text)) {}         // NOLINT
    FaceName(const std::optional<std::string>& text) {                       // NOLINT
        if (text) text_ = Intern(*text);
    }

    bool has_value() const { return text_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // The text; only with a value.
    const std::string& operator*() const { return *text_; }
    const std::string* operator->() const { return text_; }
    const std::string& value() const {
        if (!text_) throw std::bad_optional_access();
        return *text_;
    }
    std::string value_or(std::string fallback) const { return text_ ? *text_ : std::move(fallback); }
    void reset() { text_ = nullptr; }
    operator std::optional<std::string>() const {  // NOLINT: implicit, for code that reads optionals
        return text_ ? std::optional<std::string>(*text_) : std::nullopt;
    }

    // Equal texts are one text: names compare by where their text is.
    friend bool operator==(const FaceName& a, const FaceName& b) { return a.text_ == b.text_; }
    friend bool operator==(const FaceName& a, const std::optional<std::string>& b) {
        return a.has_value() == b.has_value() && (!b || *a.text_ == *b);
    }
    friend bool operator==(const FaceName& a, std::string_view b) { return a.text_ && *a.text_ == b; }
    friend bool operator==(const FaceName& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const FaceName& a, const char* b) { return a == std::string_view(b); }

private:
    // The process's one copy of `text`.
    static const std::string* Intern(std::string_view text);

    const std::string* text_ = nullptr;
};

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
