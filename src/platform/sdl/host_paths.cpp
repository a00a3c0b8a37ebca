// Where a phone's data folder lies inside the app's own; the desktop's folders are in
// host_paths_desktop.cpp, a phone's in host_paths_android.cpp.
#include "platform/sdl/host_paths.hpp"

namespace platform {

std::filesystem::path PackageDataFolder(const std::filesystem::path& prefPath) { return prefPath / kPackageDataFolder; }

}  // namespace platform
