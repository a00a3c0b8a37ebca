// A small recursive-descent parser of .NET's type-name grammar.
#include "nrbf/type_name.hpp"

namespace nrbf {

namespace {

// Parses one type name in a single forward pass. Full reads a name, its type arguments and its
// array marks, calling itself for each argument, while all helpers share the cursor i_: Peek and
// IsArrayMark only look ahead, and Take moves on a match. The depth limit bounds that recursion;
// the outermost type has depth 0. A failed parse may leave a half-filled TypeName, which Parse
// drops.
constexpr int kMaxDepth = 16;

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    bool Full(TypeName& out, int depth, bool qualified) {
        if (depth > kMaxDepth) return false;
        if (!Name(out.name) || out.name.empty()) return false;
        // A bracket opens type arguments unless an array mark follows it: "A`1[[B, C]][]" gives
        // one argument B with assembly C, then the suffix "[]".
        if (Peek('[') && !IsArrayMark()) {
            ++i_;
            for (;;) {
                TypeName arg;
                // An argument in its own brackets may carry an assembly name, whose commas would
                // otherwise look like argument separators.
                if (Peek('[')) {
                    ++i_;
                    if (!Full(arg, depth + 1, true) || !Take(']')) return false;
                } else if (!Full(arg, depth + 1, false)) {
                    return false;
                }
                out.arguments.push_back(std::move(arg));
                if (Take(',')) continue;
                if (Take(']')) break;
                return false;
            }
        }
        while (Peek('[') && IsArrayMark()) {
            const std::size_t start = i_;
            while (i_ < s_.size() && s_[i_] != ']') ++i_;
            if (!Take(']')) return false;
            out.suffix.append(s_.substr(start, i_ - start));
        }
        // With qualified false the comma stays unread, so at the top level AtEnd fails.
        if (qualified && Take(',')) {
            // The assembly runs to the bracket that closes this argument.
            while (i_ < s_.size() && s_[i_] == ' ') ++i_;
            const std::size_t start = i_;
            while (i_ < s_.size() && s_[i_] != ']') ++i_;
            out.assembly = std::string(s_.substr(start, i_ - start));
            if (out.assembly.empty()) return false;
        }
        return true;
    }

    bool AtEnd() const { return i_ == s_.size(); }

private:
    bool Name(std::string& out) {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // An escaped character loses its backslash and its special meaning: "A\,B" is the name
            // "A,B".
            if (c == '\\' && i_ + 1 < s_.size()) {
                out.push_back(s_[i_ + 1]);
                i_ += 2;
                continue;
            }
            if (c == '[' || c == ']' || c == ',') break;
            out.push_back(c);
            ++i_;
        }
        return true;
    }
    bool IsArrayMark() const {
        if (i_ + 1 >= s_.size()) return false;
        const char c = s_[i_ + 1];
        return c == ']' || c == ',' || c == '*';
    }
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i_;
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<TypeName> TypeName::Parse(std::string_view text) {
    Parser parser(text);
    TypeName out;
    if (!parser.Full(out, 0, false) || !parser.AtEnd()) return std::nullopt;
    return out;
}

}  // namespace nrbf
