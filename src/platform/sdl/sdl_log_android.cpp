// On a phone SDL's own output is the system log, as it should be: nothing to set up.
#include "platform/sdl/sdl_log.hpp"

namespace platform {

void SetUpLog() {}

}  // namespace platform
