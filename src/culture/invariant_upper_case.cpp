// The invariant culture's simple upper-case mapping of UTF-16 units, as .NET's (Mono's) Char.ToUpperInvariant has it.
#include "culture/invariant_upper_case.hpp"

#include <algorithm>
#include <iterator>

#include "nrbf/utf8.hpp"

namespace {

struct Mapping {
    char16_t from;
    char16_t to;
};

// Every unit that Char.ToUpperInvariant changes, in order: the output of
// `mono interop.exe upper-table` (tests/profiles/interop). It leaves out mappings that
// .NET's invariant culture does not make, such as dotless i to I, and micro sign to Mu.
constexpr Mapping kUpper[] = {
#include "culture/invariant_upper_case_table.inc"
};

}  // namespace

namespace culture {

char16_t InvariantUpperCase::ToUpper(char16_t unit) {
    if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    const auto it = std::lower_bound(std::begin(kUpper), std::end(kUpper), unit,
                                     [](const Mapping& m, char16_t u) { return m.from < u; });
    return it != std::end(kUpper) && it->from == unit ? it->to : unit;
}

int InvariantUpperCase::CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    Utf16Units ua(a);
    Utf16Units ub(b);
    for (;;) {
        const int ca = ua.Next();
        const int cb = ub.Next();
        if (ca < 0 || cb < 0) return ca < 0 ? (cb < 0 ? 0 : -1) : 1;
        const char16_t xa = ToUpper(static_cast<char16_t>(ca));
        const char16_t xb = ToUpper(static_cast<char16_t>(cb));
        if (xa != xb) return xa < xb ? -1 : 1;
    }
}

std::u16string InvariantUpperCase::UpperUnits(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    Utf16Units u(text);
    for (int c = u.Next(); c >= 0; c = u.Next()) units.push_back(ToUpper(static_cast<char16_t>(c)));
    return units;
}

int InvariantUpperCase::Utf16Units::Next() {
    if (pending_ >= 0) {
        const int unit = pending_;
        pending_ = -1;
        return unit;
    }
    if (at_ >= text_.size()) return -1;
    const auto b0 = static_cast<unsigned char>(text_[at_]);
    if (b0 < 0x80) {
        ++at_;
        return b0;
    }
    std::size_t length = 0;
    const char32_t cp = nrbf::DecodeCodePoint(text_.substr(at_), length);
    at_ += length;
    if (cp < 0x10000) return static_cast<int>(cp);
    pending_ = static_cast<int>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return static_cast<int>(0xD800 + ((cp - 0x10000) >> 10));
}

}  // namespace culture
