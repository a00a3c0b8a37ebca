// Where the host keeps the player's data and finds the game's assets.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The per-user data folder: FACEMATCH_DATA_DIR, else the platform's (XDG on Linux, the app's
// own folder on a phone).
std::filesystem::path DefaultDataFolder();
// The asset folder: `given` (--assets), else the first that exists of FACEMATCH_ASSETS, beside
// the program, the installed share folder and the source tree. Empty on a phone: the assets are
// read from the installed package.
std::filesystem::path FindAssets(const std::filesystem::path& given);

// On a phone, SDL opens a relative path in the app's own folder, the one SDL_GetPrefPath
// gives, before it looks in the package: a data file named like an asset would stand in for
// it. So the data lives in a folder of this name inside it, which no asset path begins with.
inline constexpr std::string_view kPackageDataFolder = "userdata";
std::filesystem::path PackageDataFolder(const std::filesystem::path& prefPath);

}  // namespace platform
