// A desktop shows a data file with the system's own program for its kind.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_app.hpp"

namespace platform {

bool SdlApp::CanOpenDataFile() const {
    // Without a display nothing can show the file.
    if (headless_) return false;
#if defined(__linux__) || defined(__FreeBSD__)
    // SDL hands the address to xdg-open.
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::filesystem::path folder(std::string(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!folder.empty() && ::access((folder / "xdg-open").c_str(), X_OK) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace platform
