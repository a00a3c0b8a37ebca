// The program's messages go through SDL's log: on a phone that is the system's log (a phone
// shows no standard error stream), on the desktop the standard error stream, line by line.
#pragma once

#include <string_view>

#include "engine/log_text.hpp"
#include "engine/services.hpp"

namespace platform {

// Desktop: every message goes to stderr as it is, one line each (without SDL's "INFO: "
// prefixes); SDL's own output stays where it goes elsewhere. Called first thing in main.
void SetUpLog();
// A line of the program's log, and one that reports a failure.
void LogLine(std::string_view line);
void LogError(std::string_view line);

// The engine's log service over LogLine; a flood of one kind of line is cut down to a count
// once a second.
class SdlLog final : public engine::LogService {
public:
    void Write(std::string_view line) override {
        limiter_.Write(line, [](std::string_view l) { LogLine(l); });
    }

private:
    engine::LogLimiter limiter_;
};

}  // namespace platform
