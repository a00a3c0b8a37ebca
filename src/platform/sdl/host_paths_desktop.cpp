// The desktop's data and asset folders.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/sdl/host_paths.hpp"

namespace platform {

std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset, here and in the lookups below.
    if (const char* env = std::getenv("FACEMATCH_DATA_DIR"); env && *env) return env;
#if defined(__linux__)
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "facematch";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "facematch";
#endif
    // On Linux this is reached only when neither XDG_DATA_HOME nor HOME has a value. SDL allocates
    // the string, so it is copied into a path and then freed.
    if (char* pref = SDL_GetPrefPath("facematch", "facematch")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / "facematch-data";
}

std::filesystem::path FindAssets(const std::filesystem::path& given) {
    // A folder given explicitly is returned unchecked, even if it does not exist.
    if (!given.empty()) return given;
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("FACEMATCH_ASSETS"); env && *env) candidates.emplace_back(env);
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path b(base);
        SDL_free(base);
        candidates.push_back(b / "assets");
        candidates.push_back(b / ".." / "share" / "facematch" / "assets");
    }
#ifdef FACEMATCH_SOURCE_ASSETS
    candidates.emplace_back(FACEMATCH_SOURCE_ASSETS);
#endif
    for (const auto& c : candidates) {
        // With the error code, a candidate that cannot be examined is passed over instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(c, ec)) return std::filesystem::weakly_canonical(c, ec);
    }
    // Nothing was found, so the result is a path that failed the test above; callers must expect
    // opening files in it to fail.
    return candidates.empty() ? std::filesystem::path("assets") : candidates.front();
}

}  // namespace platform
