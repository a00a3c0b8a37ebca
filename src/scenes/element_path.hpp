// Paths of elements from a scene's root, as the UI tree and --press name them, joined at
// compile time from the names the builders give their elements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scenes {

template <std::size_t N>
struct ElementPath {
    char text[N]{};
    constexpr std::string_view view() const { return {text, N - 1}; }
    const char* c_str() const { return text; }
    operator std::string() const { return std::string(view()); }
    constexpr operator std::string_view() const { return view(); }
};

// "a", "b", "c" -> "a/b/c"
template <std::size_t... N>
constexpr ElementPath<(N + ...)> JoinPath(const char (&... names)[N]) {
    ElementPath<(N + ...)> path;
    std::size_t at = 0;
    auto add = [&](const char* name, std::size_t size) {
        if (at > 0) path.text[at++] = '/';
        for (std::size_t i = 0; i + 1 < size; ++i) path.text[at++] = name[i];
    };
    (add(names, N), ...);
    return path;
}

}  // namespace scenes
