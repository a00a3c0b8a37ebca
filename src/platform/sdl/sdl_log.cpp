// Log lines through SDL_LogMessage; where SDL's output goes is set per platform (sdl_log_*.cpp).
#include "platform/sdl/sdl_log.hpp"

#include <SDL.h>

namespace platform {

namespace {
void Message(SDL_LogPriority priority, std::string_view line) {
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(line.size()), line.data());
}
}  // namespace

void LogLine(std::string_view line) { Message(SDL_LOG_PRIORITY_INFO, line); }
void LogError(std::string_view line) { Message(SDL_LOG_PRIORITY_ERROR, line); }

}  // namespace platform
