// UTF-8 decoding with replacement of ill-formed sequences.
#include "nrbf/utf8.hpp"

#include <cstdint>

namespace nrbf {

// Decodes, encodes and repairs UTF-8. AppendValidUtf8 walks its input, copies ASCII runs whole and
// gives DecodeCodePoint whatever starts with a higher byte; the length that comes back says how
// far to move. A failed decode takes one byte, so the walk always advances and tries again at the
// next byte.
char32_t DecodeCodePoint(std::string_view bytes, std::size_t& length) {
    length = bytes.empty() ? 0 : 1;
    if (bytes.empty()) return U'\uFFFD';
    const auto b0 = static_cast<std::uint8_t>(bytes[0]);
    if (b0 < 0x80) return b0;
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Leads C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return U'\uFFFD';
    }
    if (bytes.size() < need + 1) return U'\uFFFD';
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if ((b & 0xC0) != 0x80) return U'\uFFFD';
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800. The length is still 1 here.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return U'\uFFFD';
    length = need + 1;
    return cp;
}

void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendValidUtf8(std::string& out, std::string_view bytes) {
    // Most names and dates are ASCII: copy runs of it in one go.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = i;
        while (run < bytes.size() && static_cast<std::uint8_t>(bytes[run]) < 0x80) ++run;
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == bytes.size()) break;
        std::size_t length = 0;
        const char32_t cp = DecodeCodePoint(bytes.substr(i), length);
        // A U+FFFD really present in the input has length 3 and is copied as it is.
        if (cp == U'\uFFFD' && length == 1) {
            AppendCodePoint(out, cp);
        } else {
            out.append(bytes.data() + i, length);
        }
        i += length;
    }
}

}  // namespace nrbf
