// A phone's data and asset folders. The assets are the package's: SDL_RWFromFile reads a
// relative path from the package's assets once the app's own folder has no file of that name,
// and the data is kept in a subfolder of that folder so that it never has one.
#include <SDL.h>

#include "platform/sdl/host_paths.hpp"

namespace platform {

std::filesystem::path DefaultDataFolder() {
    // The app's internal storage: private to it, on one file system (renames are atomic).
    if (char* pref = SDL_GetPrefPath("facematch", "facematch")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return PackageDataFolder(p);
    }
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return PackageDataFolder(internal);
    return {};
}

std::filesystem::path FindAssets(const std::filesystem::path& given) {
    return given;  // empty: relative paths, read from the package
}

}  // namespace platform
