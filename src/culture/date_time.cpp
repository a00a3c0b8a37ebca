// Writing and leniently reading the record's date-time text.
#include "culture/date_time.hpp"

#include <ctime>

#include <fmt/format.h>

namespace culture {

namespace chr = std::chrono;

namespace {

// A forward-only reader over the text; every step says whether it matched.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // Reads min..max decimal digits; fails when fewer are there or a further digit follows,
    // so "123/..." is not read as month 12.
    std::optional<int> Digits(std::size_t min, std::size_t max) {
        std::size_t start = pos_;
        int value = 0;
        while (pos_ < text_.size() && pos_ - start < max && IsDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        std::size_t count = pos_ - start;
        if (count < min || (pos_ < text_.size() && IsDigit(text_[pos_]))) {
            pos_ = start;
            return std::nullopt;
        }
        return value;
    }

    // Reads exactly n digits, whatever follows ("+0530" is hours 05, then minutes 30).
    std::optional<int> Fixed(std::size_t n) {
        if (text_.size() - pos_ < n) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!IsDigit(text_[pos_ + i])) return std::nullopt;
            value = value * 10 + (text_[pos_ + i] - '0');
        }
        pos_ += n;
        return value;
    }

    bool Char(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Matches one of `chars`, returning it, or '\0'.
    char OneOf(std::string_view chars) {
        if (pos_ < text_.size() && chars.find(text_[pos_]) != std::string_view::npos) {
            return text_[pos_++];
        }
        return '\0';
    }

    std::size_t Spaces() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        return pos_ - start;
    }

    // Skips a run of digits of any length; false when there is none.
    bool AnyDigits() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        return pos_ > start;
    }

    // Case-insensitive match of an ASCII word.
    bool Word(std::string_view word) {
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text_[pos_ + i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != word[i]) return false;
        }
        pos_ += word.size();
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// "M/d/yyyy H:mm:ss" with an optional AM or PM after the time.
std::optional<chr::local_seconds> ParseSlashForm(std::string_view text) {
    Reader r(text);
    auto month = r.Digits(1, 2);
    if (!month || !r.Char('/')) return std::nullopt;
    auto day = r.Digits(1, 2);
    if (!day || !r.Char('/')) return std::nullopt;
    auto year = r.Digits(4, 4);
    if (!year || r.Spaces() == 0) return std::nullopt;
    auto hour = r.Digits(1, 2);
    if (!hour || !r.Char(':')) return std::nullopt;
    auto minute = r.Digits(2, 2);
    if (!minute || !r.Char(':')) return std::nullopt;
    auto second = r.Digits(2, 2);
    if (!second) return std::nullopt;
    int h = *hour;
    r.Spaces();
    if (!r.AtEnd()) {
        bool pm = r.Word("PM");
        if (!pm && !r.Word("AM")) return std::nullopt;
        if (h < 1 || h > 12) return std::nullopt;
        // A 12-hour clock runs 12, 1, ..., 11: 12 AM is midnight and 12 PM is noon.
        h = (h % 12) + (pm ? 12 : 0);
    }
    if (!r.AtEnd()) return std::nullopt;
    return MakeDateTime(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day), h, *minute, *second);
}

// ISO 8601 extended form. The zone designator is checked but not applied: a record holds
// the wall-clock time the player saw, and moving it into this device's zone could put a
// game on another day than the one it was played on.
std::optional<chr::local_seconds> ParseIsoForm(std::string_view text) {
    Reader r(text);
    auto year = r.Digits(4, 4);
    if (!year || !r.Char('-')) return std::nullopt;
    auto month = r.Digits(2, 2);
    if (!month || !r.Char('-')) return std::nullopt;
    auto day = r.Digits(2, 2);
    if (!day || r.OneOf("Tt ") == '\0') return std::nullopt;
    auto hour = r.Digits(2, 2);
    if (!hour || !r.Char(':')) return std::nullopt;
    auto minute = r.Digits(2, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (r.Char(':')) {
        auto s = r.Digits(2, 2);
        if (!s) return std::nullopt;
        second = *s;
        // Records count whole seconds; a fraction is dropped, never rounded into the next one.
        if (r.OneOf(".,") != '\0') {
            if (!r.AnyDigits()) return std::nullopt;
        }
    }
    if (r.OneOf("Zz") == '\0') {
        if (r.OneOf("+-") != '\0') {
            auto zoneHour = r.Fixed(2);
            if (!zoneHour || *zoneHour > 23) return std::nullopt;
            bool colon = r.Char(':');
            auto zoneMinute = r.Fixed(2);
            if (colon && !zoneMinute) return std::nullopt;
            if (zoneMinute && *zoneMinute > 59) return std::nullopt;
        }
    }
    if (!r.AtEnd()) return std::nullopt;
    return MakeDateTime(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day), *hour, *minute, second);
}

}  // namespace

std::optional<chr::local_seconds> MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    chr::year_month_day date{chr::year{year}, chr::month{month}, chr::day{day}};
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return chr::local_days{date} + chr::hours{hour} + chr::minutes{minute} + chr::seconds{second};
}

chr::local_seconds LocalNow() {
    auto now = chr::floor<chr::seconds>(chr::system_clock::now());
    std::time_t t = chr::system_clock::to_time_t(now);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        // No zone information: UTC is the best wall clock there is.
        return chr::local_seconds{now.time_since_epoch()};
    }
    int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second is shown as :59
    chr::year_month_day date{chr::year{tm.tm_year + 1900}, chr::month{static_cast<unsigned>(tm.tm_mon + 1)},
                             chr::day{static_cast<unsigned>(tm.tm_mday)}};
    return chr::local_days{date} + chr::hours{tm.tm_hour} + chr::minutes{tm.tm_min} + chr::seconds{second};
}

std::string FormatDateTime(chr::local_seconds when) {
    auto date = chr::floor<chr::days>(when);
    chr::year_month_day ymd{date};
    chr::hh_mm_ss time{when - date};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<chr::local_seconds> ParseDateTime(std::string_view text) {
    text = Trim(text);
    if (auto slash = ParseSlashForm(text)) return slash;
    return ParseIsoForm(text);
}

int DayOfWeek(chr::local_days date) { return static_cast<int>(chr::weekday{date}.c_encoding()); }

int DayOfWeek(chr::local_seconds when) { return DayOfWeek(DateOf(when)); }

chr::local_seconds AddDays(chr::local_seconds when, int days) { return when + chr::days{days}; }

chr::local_days AddDays(chr::local_days date, int days) { return date + chr::days{days}; }

chr::local_days DateOf(chr::local_seconds when) { return chr::floor<chr::days>(when); }

}  // namespace culture
