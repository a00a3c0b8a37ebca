// Starts and stops the private bus and the fake BlueZ; talks to the fake's control interface.
#include "fake_bluez.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sdbus-c++/sdbus-c++.h>
#include <thread>

// Sets up a throwaway BlueZ: a temporary directory, a dbus-daemon with its socket in it, a
// connection to that bus, then the Python mock, which counts as ready once it owns org.bluez. Each
// step needs the one before, and a failure leaves a message in error_ and ends the constructor
// early, so a test checks for it before anything else. From then on the control methods are D-Bus
// calls through one proxy made on first use. Teardown goes the other way round: proxy, connection,
// mock, daemon.
extern char** environ;

namespace bluez_testing {

namespace {
using namespace std::chrono_literals;
constexpr const char* kControl = "org.facematch.FakeBluez";

// Returns the child's pid, or -1 if it could not be started. Input comes from /dev/null, and all
// output is appended to logFile.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& logFile) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (auto& e : extraEnv) envStore.push_back(e);
    std::vector<char*> env;
    // Pointers are taken only once envStore is complete: adding a string later could move the
    // others and leave these dangling.
    for (auto& e : envStore) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Sends stderr to the same log. The actions run in the order they were added, so descriptor 1
    // is already the file.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Asks with SIGTERM, polls 200 times at 10 ms, about 2 s, and then kills. waitpid also reaps the
// child, and the pid becomes -1, so a second call, as when the destructor follows StopBus, does
// nothing.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}
}  // namespace

FakeBluez::FakeBluez(FakeBluezOptions options) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "facematch-bluez-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so tmpl holds the real path afterwards.
    if (!::mkdtemp(tmpl.data())) {
        error_ = "mkdtemp failed";
        return;
    }
    dir_ = tmpl;
    address_ = "unix:path=" + (dir_ / "bus").string();
    daemon_ = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_}, {},
                    dir_ / "dbus-daemon.log");
    if (daemon_ < 0) {
        error_ = "cannot start dbus-daemon";
        return;
    }
    // The socket exists a moment before the daemon listens on it: try until it answers.
    for (int i = 0; i < 500 && !bus_; ++i) {
        try {
            bus_ = sdbus::createSessionBusConnectionWithAddress(address_);
        } catch (const sdbus::Error& e) {
            error_ = "cannot reach the private bus: " + e.getMessage();
            std::this_thread::sleep_for(10ms);
        }
    }
    if (!bus_) return;
    // Tries that failed before the daemon listened left their message here. It has to go, because
    // an empty error_ stands for success, in the destructor too.
    error_.clear();
    if (!options.startBluez) return;
    std::string params = std::string("{\"adapter\": ") + (options.adapter ? "true" : "false") +
                         ", \"keepalive\": " + std::to_string(options.keepalive) + "}";
    std::vector<std::string> argv = {"/usr/bin/python3", "-m", "dbusmock", "--template"};
    if (options.stock) {
        argv.push_back("bluez5");
    } else {
        argv.insert(argv.end(), {std::string(FACEMATCH_SOURCE_DIR) + "/tests/platform/bluez/fake_bluez.py", "-p", params});
    }
    // Both variables name the private bus, so the mock lands there even when it asks for the
    // system bus, where BlueZ normally lives.
    mock_ = Spawn(argv, {"DBUS_SYSTEM_BUS_ADDRESS=" + address_, "DBUS_SESSION_BUS_ADDRESS=" + address_},
                  dir_ / "fake-bluez.log");
    if (mock_ < 0) {
        error_ = "cannot start the fake BlueZ";
        return;
    }
    auto dbus = sdbus::createProxy(*bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    // Up to 1000 rounds of 10 ms, so about 10 s for Python to start and claim the name.
    for (int i = 0; i < 1000; ++i) {
        bool owned = false;
        dbus->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(std::string("org.bluez"))
            .storeResultsTo(owned);
        if (owned) return;
        // The mock has already exited and this call has reaped it. Its pid is forgotten so that
        // Stop does not signal a number the system may have given to another process.
        if (::waitpid(mock_, nullptr, WNOHANG) == mock_) {
            mock_ = -1;
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    error_ = "the fake BlueZ did not come up; see " + (dir_ / "fake-bluez.log").string();
}

FakeBluez::~FakeBluez() {
    control_.reset();
    bus_.reset();
    Stop(mock_);
    Stop(daemon_);
    std::error_code ec;
    // After a failed start the directory stays, since the error text may point to a log inside it.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty() && error_.empty()) std::filesystem::remove_all(dir_, ec);
}

// Ends the bus but keeps the object, its directory and its address. The control methods need bus_,
// so none of them may be called afterwards.
void FakeBluez::StopBus() {
    control_.reset();
    bus_.reset();
    Stop(mock_);
    Stop(daemon_);
}

sdbus::IProxy& FakeBluez::Control() {
    if (!control_) control_ = sdbus::createProxy(*bus_, "org.bluez", "/");
    return *control_;
}

void FakeBluez::Press(const std::string& address, const std::string& text) {
    // The call goes out when the temporary invoker is destroyed at the end of the statement, and
    // it returns once the fake has answered. The methods below without results work the same way.
    Control().callMethod("Press").onInterface(kControl).withArguments(address, text);
}
void FakeBluez::NotifyBytes(const std::string& address, const std::vector<uint8_t>& data) {
    Control().callMethod("NotifyBytes").onInterface(kControl).withArguments(address, data);
}
void FakeBluez::Flood(const std::string& address, uint32_t count, const std::string& prefix) {
    // Allows more time than the library's default, because a large count can keep the fake busy
    // for a while.
    Control().callMethod("Flood").onInterface(kControl).withTimeout(60s).withArguments(address, count, prefix);
}
void FakeBluez::Advertise(const std::string& address, uint32_t count) {
    Control().callMethod("Advertise").onInterface(kControl).withTimeout(60s).withArguments(address, count);
}
void FakeBluez::SetStall(const std::string& address, bool stall) {
    Control().callMethod("SetStall").onInterface(kControl).withArguments(address, stall);
}
void FakeBluez::RemoveJoypad(const std::string& address) {
    Control().callMethod("RemoveJoypad").onInterface(kControl).withArguments(address);
}
void FakeBluez::RemoveAdapter() { Control().callMethod("RemoveAdapter").onInterface(kControl); }
void FakeBluez::LeaveConnected(const std::string& address) {
    Control().callMethod("LeaveConnected").onInterface(kControl).withArguments(address);
}
void FakeBluez::StockAddAdapter(const std::string& name) {
    // This and the next two use the mock library's own interface, for a fake started with the
    // stock template instead of the project's script.
    Control().callMethod("AddAdapter").onInterface("org.bluez.Mock").withArguments(name, std::string("facematch-test"));
}
void FakeBluez::StockAddDevice(const std::string& adapter, const std::string& address, const std::string& name) {
    Control().callMethod("AddDevice").onInterface("org.bluez.Mock").withArguments(adapter, address, name);
}
void FakeBluez::StockConnectDevice(const std::string& adapter, const std::string& address) {
    Control().callMethod("ConnectDevice").onInterface("org.bluez.Mock").withArguments(adapter, address);
}

std::vector<std::vector<uint8_t>> FakeBluez::Writes(const std::string& address) {
    std::vector<std::vector<uint8_t>> out;
    Control().callMethod("Writes").onInterface(kControl).withArguments(address).storeResultsTo(out);
    return out;
}
FakeBluez::JoypadState FakeBluez::State(const std::string& address) {
    JoypadState s;
    // The reply's two values are stored by position, connected first and then notifying.
    Control().callMethod("State").onInterface(kControl).withArguments(address).storeResultsTo(s.connected, s.notifying);
    return s;
}

}  // namespace bluez_testing
