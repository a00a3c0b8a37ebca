// Log lines that carry outside text (names from the air, notifications, file contents): control
// characters escaped, so that a line stays one line and cannot steer a terminal, and repeated
// lines of one kind held to a rate, so that a flood cannot fill the disk.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// `text` with every control character (C0, DEL, C1) and every byte that is not part of valid
// UTF-8 written as an escape: \n, \r, \t, \xNN for bytes, \u0080 ... \u009F for C1 characters.
std::string EscapeLogText(std::string_view text);

// Passes at most `perSecond` lines of one kind within each second; what it holds back is
// counted and told in one line once that second is over ("… and 1,204 more like this in the
// last second"). A line's kind is its text before the first ": " with digits left out, so
// "data: A" and "data: S" are alike and so are two "Dropped 3 notifications" lines.
class LogLimiter {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit LogLimiter(size_t perSecond = 20, std::function<double()> clock = {});
    // Writes `line` to `out` unless its kind has had its share of this second.
    void Write(std::string_view line, const Sink& out);
    // Tells `out` what was held back in seconds that are over.
    void Flush(const Sink& out);

    static std::string KindOf(std::string_view line);

private:
    struct Window {
        double start = 0.0;
        size_t passed = 0;
        size_t held = 0;
    };
    void FlushLocked(double now, const Sink& out);

    size_t perSecond_;
    std::function<double()> clock_;
    std::mutex mutex_;
    std::map<std::string, Window, std::less<>> windows_;
};

// 1204 as "1,204".
std::string GroupedCount(size_t n);

}  // namespace engine
