// UTF-8 repair: text from a stream is kept as valid UTF-8, whatever bytes it arrived as.
#pragma once

#include <string>
#include <string_view>

namespace nrbf {

// Appends `bytes` to `out`, each ill-formed sequence replaced by U+FFFD, as .NET's decoder does.
void AppendValidUtf8(std::string& out, std::string_view bytes);

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or a value beyond U+10FFFF).
void AppendCodePoint(std::string& out, char32_t code_point);

// Decodes the first code point of `bytes`; sets `length` to the bytes it took (at least 1 when
// `bytes` is not empty). An ill-formed sequence gives U+FFFD with length 1.
char32_t DecodeCodePoint(std::string_view bytes, std::size_t& length);

}  // namespace nrbf
