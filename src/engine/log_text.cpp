// Escaping and rate limiting of log lines.
#include "engine/log_text.hpp"

#include <chrono>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence at `at`, or 0.
size_t Utf8Length(std::string_view s, size_t at) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The length comes from the lead byte alone, so this check has to precede the reads of the
    // following bytes.
    if (len == 0 || at + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i)
        if ((b(at + i) & 0xC0) != 0x80) return 0;
    // Overlong forms and surrogates are not valid either.
    if (len == 2 && lead < 0xC2) return 0;
    // E0 followed by less than A0 would encode a value below U+0800, which fits in two bytes.
    if (len == 3 && lead == 0xE0 && b(at + 1) < 0xA0) return 0;
    if (len == 3 && lead == 0xED && b(at + 1) >= 0xA0) return 0;
    // Rejects four-byte forms of values below U+10000 and those above U+10FFFF.
    if (len == 4 && (lead > 0xF4 || (lead == 0xF0 && b(at + 1) < 0x90) || (lead == 0xF4 && b(at + 1) >= 0x90))) return 0;
    return len;
}

}  // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buf[8];
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t len = Utf8Length(text, i);
        // Consumes a single byte, so decoding resumes at the next one and valid text after a bad
        // byte is kept.
        if (len == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            ++i;
            continue;
        }
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else {
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        } else if (len == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            out += buf;
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string GroupedCount(size_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 1204 that is before the
        // 2. The i > 0 test prevents a leading comma for 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

LogLimiter::LogLimiter(size_t perSecond, std::function<double()> clock) : perSecond_(perSecond), clock_(std::move(clock)) {
    // An empty clock is replaced by the steady clock, which does not jump when the system time is
    // set. A supplied clock must count in seconds.
    if (!clock_)
        clock_ = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

std::string LogLimiter::KindOf(std::string_view line) {
    // Without ": " find returns npos and the whole line becomes the head.
    std::string_view head = line.substr(0, line.find(": "));
    std::string kind;
    for (char c : head)
        if (c < '0' || c > '9') kind += c;
    return kind;
}

// The caller must hold mutex_. A window closes one second or more after its first line, and its
// held count is reported then, not on a timer, so some later Write or Flush has to come along.
void LogLimiter::FlushLocked(double now, const Sink& out) {
    std::vector<std::string> done;
    for (auto& [kind, w] : windows_) {
        if (now - w.start < 1.0) continue;
        if (w.held > 0 && out) out("\xE2\x80\xA6 and " + GroupedCount(w.held) + " more like this in the last second");
        done.push_back(kind);
    }
    // Erased after the loop, because erasing an entry while the loop stands on it would invalidate
    // its iterator.
    for (const std::string& kind : done) windows_.erase(kind);
}

void LogLimiter::Write(std::string_view line, const Sink& out) {
    // The sink runs with this lock held, so it must not call Write or Flush on the same limiter.
    std::lock_guard lock(mutex_);
    const double now = clock_();
    // Flushing first removes an expired window of this line's kind, so the line below starts a new
    // one with a full allowance.
    FlushLocked(now, out);
    std::string kind = KindOf(line);
    auto it = windows_.find(kind);
    if (it == windows_.end()) it = windows_.emplace(std::move(kind), Window{now, 0, 0}).first;
    Window& w = it->second;
    if (w.passed < perSecond_) {
        ++w.passed;
        if (out) out(line);
    } else {
        ++w.held;
    }
}

void LogLimiter::Flush(const Sink& out) {
    std::lock_guard lock(mutex_);
    FlushLocked(clock_(), out);
}

}  // namespace engine
