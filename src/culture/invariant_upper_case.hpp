// Case-insensitive ordinal comparison of names, unit by unit in UTF-16, as .NET compares them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace culture {

class InvariantUpperCase {
public:
    // The unit's simple upper-case mapping in the invariant culture (itself when it has none).
    static char16_t ToUpper(char16_t unit);

    // Negative, zero or positive as `a` sorts before, with or after `b`: both taken as UTF-16
    // units, each mapped to upper case, compared by value; a prefix sorts first.
    static int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
    // The text's UTF-16 units, each mapped to upper case: two of these compare as strings the way
    // CompareOrdinalIgnoreCase compares the texts, so a sort makes each key once.
    static std::u16string UpperUnits(std::string_view text);

private:
    // The UTF-16 units of UTF-8 text, one at a time; -1 at the end.
    class Utf16Units {
    public:
        explicit Utf16Units(std::string_view text) : text_(text) {}
        int Next();

    private:
        std::string_view text_;
        std::size_t at_ = 0;
        int pending_ = -1;
    };
};

}  // namespace culture
