// Every way the program ends finishes the save file's writes first.
#pragma once

namespace platform {
class SdlHost;
}

namespace app {

// While it lives, the save file is read and written off the frame loop, and every way out
// finishes the writes asked for: its end (the return from main, whichever path), std::exit from
// anywhere, a closed window, SIGTERM and SIGINT (which ask the loop to end), and going to the
// background or being ended by the system (which write at once, before the process may be killed).
class WritesOnEveryWayOut {
public:
    explicit WritesOnEveryWayOut(platform::SdlHost& host);
    ~WritesOnEveryWayOut();
    WritesOnEveryWayOut(const WritesOnEveryWayOut&) = delete;
    WritesOnEveryWayOut& operator=(const WritesOnEveryWayOut&) = delete;
};

// A SIGTERM or SIGINT came since the handlers were set.
bool QuitSignalled();

}  // namespace app
