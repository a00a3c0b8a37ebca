// What every Bluetooth LE central shares: the delivery queue, the input rules, the log, UUID forms.
#include "engine/ble_central.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/engine.hpp"
#include "engine/log_text.hpp"

namespace engine {

BleCentral::BleCentral(size_t notificationCapacity) : queue_(notificationCapacity) {}

void BleCentral::Log(std::string_view text) {
    // Names and messages from peripherals end up here: one line each, and no terminal control.
    const std::string line = EscapeLogText(text);
    {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
        if (log_.size() > kLogLinesKept) log_.pop_front();
    }
    if (logSink) sinkLimiter_.Write(line, logSink);
}

std::vector<std::string> BleCentral::LogLines() const {
    std::lock_guard lock(logMutex_);
    return {log_.begin(), log_.end()};
}

bool BleCentral::Logged(std::string_view line) const {
    std::lock_guard lock(logMutex_);
    return std::find(log_.begin(), log_.end(), line) != log_.end();
}

void BleCentral::ClearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

void BleCentral::DeliverCallbacks() {
    // Each callback is engine-driven work like a message handler: what it builds gets its
    // attach-time steps when it returns.
    BleCallbackQueue::DrainResult r = queue_.Drain([](const std::function<void()>& fn) {
        Engine::StepScope scope;
        fn();
    });
    if (logSink) sinkLimiter_.Flush(logSink);
    if (r.dropped > 0)
        Log("Dropped " + std::to_string(r.dropped) + " notifications: more than " +
            std::to_string(queue_.NotificationCapacity()) + " arrived within one frame");
}

void BleCentral::DeliverNotification(const DataCallback& data, const std::string& address, const std::string& characteristic,
                                     BleBytes bytes) {
    if (bytes.empty() || !data) return;
    Clip(bytes);
    queue_.PostNotification(
        [data, address, characteristic, bytes = std::move(bytes)] { data(address, characteristic, bytes); });
}

std::string BleCentral::FullUuid(std::string_view uuid) {
    std::string out;
    if (uuid.size() == 4) {
        out = "0000" + std::string(uuid) + "-0000-1000-8000-00805F9B34FB";
    } else if (uuid.size() == 8) {
        out = std::string(uuid) + "-0000-1000-8000-00805F9B34FB";
    } else {
        out = std::string(uuid);
    }
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool BleCentral::SameUuid(std::string_view a, std::string_view b) { return FullUuid(a) == FullUuid(b); }

std::string BleAsciiText(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b < 0x80)
            text.push_back(static_cast<char>(b));
        else
            text += "\xEF\xBF\xBD";
    }
    return text;
}

}  // namespace engine
