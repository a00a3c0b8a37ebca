// settings.json: one object of keys to integers and texts.
#include "engine/file_settings_store.hpp"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/atomic_file.hpp"

namespace engine {

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        std::filesystem::path aside = MoveAside(file_);
        Log("Settings file " + file_.string() + " is unreadable; kept as " +
            (aside.empty() ? std::string("(could not be moved)") : aside.string()) + " and starting empty");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                values_[key] = static_cast<int32_t>(v);
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

void FileSettingsStore::Changed() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int32_t>(value))
            doc[key] = std::get<int32_t>(value);
        else
            doc[key] = std::get<std::string>(value);
    }
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (!WriteFileAtomically(file_, doc.dump(2) + "\n", &error)) Log("Settings not saved: " + error);
}

}  // namespace engine
