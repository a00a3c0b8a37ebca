// Signal handlers that only raise a flag, and the host's hooks that finish the writes.
#include "app/way_out.hpp"

#include <atomic>
#include <csignal>

#include "platform/sdl/sdl_host.hpp"
#include "profiles/data_controller.hpp"

namespace app {

namespace {
// Lock-free, so that a signal handler may set it.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first asks the loop to end; a second one (the player insisting while a write hangs on a
// stuck disk) ends the process as the signal would have without the handler.
extern "C" void AskToQuit(int sig) {
    if (signalled.exchange(true)) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}
}  // namespace

bool QuitSignalled() { return signalled.load(); }

WritesOnEveryWayOut::WritesOnEveryWayOut(platform::SdlHost& host) {
    // Set before SDL starts: SDL then leaves them alone instead of putting in its own.
    struct sigaction action {};
    action.sa_handler = AskToQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    host.quitRequested = [] { return QuitSignalled(); };
    host.suspending = [] { profiles::DataController::FinishWrites(); };
    // Also hooks std::exit: the worker's writes finish before the statics they use end.
    profiles::DataController::SetBackgroundWork(true);
}

WritesOnEveryWayOut::~WritesOnEveryWayOut() { profiles::DataController::EndBackgroundWork(); }

}  // namespace app
