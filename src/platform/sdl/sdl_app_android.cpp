// A phone shows no data file: no other application may read the game's folder.
#include "platform/sdl/sdl_app.hpp"

namespace platform {

bool SdlApp::CanOpenDataFile() const {
    // Without a display nothing can show the file.
    if (headless_) return false;
    // The data folder is the application's own: no other application may read it.
    return false;
}

}  // namespace platform
