// On the desktop the log is the standard error stream, a line each.
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_log.hpp"

namespace platform {

namespace {
void PlainLines(void*, int, SDL_LogPriority, const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}
}  // namespace

void SetUpLog() { SDL_LogSetOutputFunction(PlainLines, nullptr); }

}  // namespace platform
