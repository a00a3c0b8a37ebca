// settings.json: one object of keys to integers and texts.
#include "engine/file_settings_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/atomic_file.hpp"

namespace engine {

namespace {

// A settings file is a few hundred bytes; anything near this is not one, and parsing it would
// hold up the start.
constexpr off_t kMaxSettingsBytes = 1 << 20;

// The file's text, or nullopt with the reason. A FIFO or device in its place is refused before
// any read: opening without O_NONBLOCK would wait for a writer, reading could last forever.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& file, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // is read below.
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
    } else if (st.st_size > kMaxSettingsBytes) {
        reason = "too large for a settings file (" + std::to_string(st.st_size) + " bytes)";
    } else {
        // From here an empty file yields an empty text, which is different from nullopt; the
        // constructor then rejects it as not being a JSON object.
        text.emplace();
        char buffer[1 << 14];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the call before anything was read, so it is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reason = std::strerror(errno);
                text.reset();
                break;
            }
            if (n == 0) break;
            text->append(buffer, static_cast<size_t>(n));
            // Tested after each append, so the text passes the limit by at most one 16384-byte
            // buffer before reading stops.
            if (text->size() > static_cast<size_t>(kMaxSettingsBytes)) {  // grew while being read
                reason = "too large for a settings file";
                text.reset();
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file, bool readOnly) : file_(std::move(file)), readOnly_(readOnly) {
    std::error_code ec;
    // With an error_code, exists returns false on failure instead of throwing.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string reason;
    const std::optional<std::string> text = ReadSettingsText(file_, reason);
    // The false argument turns off exceptions: malformed text gives a discarded value, which the
    // checks below treat like any other unusable file.
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (text && (doc.is_discarded() || !doc.is_object())) reason = "not a JSON object";
    if (!text || doc.is_discarded() || !doc.is_object()) {
        if (readOnly_) {
            Log("Settings file " + file_.string() + " is unreadable (" + reason + "); starting empty, the file left as it is");
            return;
        }
        // Must happen before the first save, since Changed() writes to the same path and would
        // replace the old content.
        std::filesystem::path aside = MoveAside(file_);
        Log("Settings file " + file_.string() + " is unreadable (" + reason + "); kept as " +
            (aside.empty() ? std::string("(could not be moved)") : aside.string()) + " and starting empty");
        return;
    }
    // Values go straight into values_ without calling Changed(), so loading does not rewrite the
    // file. Fractions, booleans, nulls, arrays and nested objects are skipped and therefore
    // missing from the next save.
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            // An integer outside the 32-bit range is dropped, not wrapped: 2147483648 leaves its
            // key unset.
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                values_[key] = static_cast<int32_t>(v);
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

// Builds the whole document anew from values_ each time, so the file holds exactly the current
// entries.
void FileSettingsStore::Changed() {
    if (readOnly_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int32_t>(value))
            doc[key] = std::get<int32_t>(value);
        else
            doc[key] = std::get<std::string>(value);
    }
    std::string error;
    std::error_code ec;
    // The error is not examined here, because without the folder the write below fails and reports
    // its own reason.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // A failed save is only logged; the new values stay in memory for this run.
    if (!WriteFileAtomically(file_, doc.dump(2) + "\n", &error)) Log("Settings not saved: " + error);
}

}  // namespace engine
