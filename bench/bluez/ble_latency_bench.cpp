// How long a joypad's notification takes from the bus to its callback on the main thread.
//
// The fake BlueZ on a private bus sends numbered notifications from another thread while this
// thread either takes callbacks as fast as it can (the transport alone), runs a frame loop at
// 60 frames a second (the transport plus the wait for the next frame), or runs the desktop
// host's own frame loop headless with nothing on screen that moves, as on an idle menu, where
// the host sleeps between frames until something wakes it. In that last run the presses come
// 100-400 ms apart, as a player's do, so that each finds the host asleep.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "fake_bluez.hpp"
#include "platform/bluez/bluez_central.hpp"
#include "platform/sdl/sdl_host.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
const std::string kService = "6E400001-B5A3-F393-E0A9-E50E24DCCA9E";
const std::string kTx = "6E400003-B5A3-F393-E0A9-E50E24DCCA9E";
constexpr int kCount = 300;

struct Figures {
    double mean, median, p99, max;
};

Figures Summarize(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    return {sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

// The presses of the idle-menu run: fewer and further apart.
constexpr int kHostCount = 40;

template <class Pred>
bool Until(platform::BluezCentral& ble, Pred done) {
    for (auto end = Clock::now() + 10s; Clock::now() < end; std::this_thread::sleep_for(1ms)) {
        ble.DeliverCallbacks();
        if (done()) return true;
    }
    return false;
}

// Sends kCount notifications, numbered, 2-9 ms apart; returns the latencies in milliseconds.
std::vector<double> Run(bluez_testing::FakeBluez& fake, platform::BluezCentral& ble, bool frameLoop,
                        std::vector<std::atomic<int64_t>>& sentAt, std::vector<double>& got) {
    got.assign(kCount, -1.0);
    std::atomic<bool> done{false};
    std::thread sender([&] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> gap(2000, 9000);
        for (int i = 0; i < kCount; ++i) {
            sentAt[i] = Clock::now().time_since_epoch().count();
            fake.Press(bluez_testing::FakeBluez::kNordic, std::to_string(i));
            std::this_thread::sleep_for(std::chrono::microseconds(gap(rng)));
        }
        std::this_thread::sleep_for(100ms);
        done = true;
    });
    auto next = Clock::now();
    while (!done) {
        if (frameLoop) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        ble.DeliverCallbacks();
    }
    sender.join();
    ble.DeliverCallbacks();
    std::vector<double> ms;
    for (double v : got)
        if (v >= 0) ms.push_back(v);
    return ms;
}
// The host's frame loop runs on this thread with the central among its services; a press
// every 100-400 ms; the host is asked to quit after the last.
std::vector<double> RunInHost(bluez_testing::FakeBluez& fake, std::unique_ptr<platform::BluezCentral> ble,
                              std::vector<std::atomic<int64_t>>& sentAt, std::vector<double>& got) {
    got.assign(kCount, -1.0);
    std::error_code ec;
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("facematch-ble-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data, ec);
    platform::SdlHostConfig config;
    config.headless = true;
    config.dataDir = data;
    config.assets = std::string(FACEMATCH_SOURCE_DIR) + "/assets";
    std::vector<double> ms;
    {
        platform::SdlHost host(config);
        std::string error;
        if (!host.Init(error)) {
            std::fprintf(stderr, "bench_ble_latency: %s\n", error.c_str());
            return ms;
        }
        host.GetEngine().Services().ble = std::move(ble);
        std::thread sender([&] {
            std::mt19937 rng(11);
            std::uniform_int_distribution<int> gap(100, 400);
            std::this_thread::sleep_for(300ms);
            for (int i = 0; i < kHostCount; ++i) {
                sentAt[i] = Clock::now().time_since_epoch().count();
                fake.Press(bluez_testing::FakeBluez::kNordic, std::to_string(i));
                std::this_thread::sleep_for(std::chrono::milliseconds(gap(rng)));
            }
            std::this_thread::sleep_for(300ms);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        host.Run();
        sender.join();
    }
    std::filesystem::remove_all(data, ec);
    for (int i = 0; i < kHostCount; ++i)
        if (got[i] >= 0) ms.push_back(got[i]);
    return ms;
}
}  // namespace

int main() {
    bluez_testing::FakeBluez fake({true, true, 0.0});
    if (!fake.Ok()) {
        std::fprintf(stderr, "bench_ble_latency: %s\n", fake.Error().c_str());
        return 1;
    }
    auto owned = std::make_unique<platform::BluezCentral>(fake.Address());
    platform::BluezCentral& ble = *owned;
    bool ready = false, found = false, subscribed = false;
    ble.Initialize(
        true, false, [&] { ready = true; }, [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
    Until(ble, [&] { return ready; });
    ble.ScanForPeripherals(
        {}, [&](const std::string& a, const std::string&) { found = found || a == bluez_testing::FakeBluez::kNordic; },
        nullptr);
    Until(ble, [&] { return found; });
    ble.StopScan();
    int characteristics = 0;
    engine::BleConnectCallbacks cb;
    cb.characteristicDiscovered = [&](const std::string&, const std::string&, const std::string&) { ++characteristics; };
    ble.ConnectToPeripheral(bluez_testing::FakeBluez::kNordic, cb);
    Until(ble, [&] { return characteristics == 2; });

    std::vector<std::atomic<int64_t>> sentAt(kCount);
    std::vector<double> got;
    ble.SubscribeCharacteristic(
        bluez_testing::FakeBluez::kNordic, kService, kTx, [&](const std::string&, const std::string&) { subscribed = true; },
        [&](const std::string&, const std::string&, const engine::BleBytes& b) {
            int64_t now = Clock::now().time_since_epoch().count();
            int i = std::stoi(std::string(b.begin(), b.end()));
            if (i >= 0 && i < kCount) got[i] = (now - sentAt[i].load()) / 1e6;
        });
    if (!Until(ble, [&] { return subscribed; })) {
        std::fprintf(stderr, "bench_ble_latency: the joypad could not be reached\n");
        return 1;
    }
    std::printf("latency of a notification, from the moment it is sent to its callback on the main thread\n");
    std::printf("(%d notifications each; sending includes the fake BlueZ's own Python dispatch)\n", kCount);
    for (bool frames : {false, true}) {
        std::vector<double> ms = Run(fake, ble, frames, sentAt, got);
        Figures f = Summarize(ms);
        std::printf("%-34s received %3zu  mean %6.2f ms  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
                    frames ? "frame loop at 60 fps (16.7 ms):" : "callbacks taken at once:", ms.size(), f.mean, f.median,
                    f.p99, f.max);
    }
    std::vector<double> ms = RunInHost(fake, std::move(owned), sentAt, got);
    if (ms.empty()) return 1;
    Figures f = Summarize(ms);
    std::printf("%-34s received %3zu  mean %6.2f ms  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
                "host frame loop, idle (headless):", ms.size(), f.mean, f.median, f.p99, f.max);
    return 0;
}
