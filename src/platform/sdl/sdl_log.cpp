// Log lines through SDL_LogMessage.
#include "platform/sdl/sdl_log.hpp"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {
void Message(SDL_LogPriority priority, std::string_view line) {
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(line.size()), line.data());
}

[[maybe_unused]] void PlainLines(void*, int, SDL_LogPriority, const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}
}  // namespace

void SetUpLog() {
#if !defined(__ANDROID__)  // there SDL's own output is the system log, as it should be
    SDL_LogSetOutputFunction(PlainLines, nullptr);
#endif
}

void LogLine(std::string_view line) { Message(SDL_LOG_PRIORITY_INFO, line); }
void LogError(std::string_view line) { Message(SDL_LOG_PRIORITY_ERROR, line); }

}  // namespace platform
