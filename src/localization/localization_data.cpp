// Reading a string table file into its records, without letting a malformed file throw.
#include "localization/localization_data.hpp"

#include <nlohmann/json.hpp>

namespace localization {

std::optional<LocalizationData> LocalizationData::Read(std::string_view json,
                                                       const std::function<void(std::string)>& problem) {
    // With exceptions off, a syntax error gives a discarded value, which must be tested before
    // anything else is read from it.
    auto root = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        problem("it is not valid JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        problem("it is not a JSON object");
        return std::nullopt;
    }
    // The type is checked as well as the presence, because get<std::string>() throws on a value
    // that is not a string.
    auto language = root.find("language");
    if (language == root.end() || !language->is_string()) {
        problem("it has no \"language\" text");
        return std::nullopt;
    }
    auto items = root.find("items");
    if (items == root.end() || !items->is_array()) {
        problem("it has no \"items\" array");
        return std::nullopt;
    }

    LocalizationData data;
    data.language = language->get<std::string>();
    data.items.reserve(items->size());
    std::size_t index = 0;
    for (const auto& item : *items) {
        // Counted before the checks, so problem messages number entries from 1 and left-out
        // entries keep their place: a bad third entry is "entry 3".
        ++index;
        if (!item.is_object()) {
            problem("entry " + std::to_string(index) + " is not an object and was left out");
            continue;
        }
        auto key = item.find("key");
        auto value = item.find("value");
        // The comparison with end() must stand before each type check, since an end iterator
        // cannot be dereferenced.
        if (key == item.end() || !key->is_string() || value == item.end() || !value->is_string()) {
            problem("entry " + std::to_string(index) + " has no \"key\" or \"value\" text and was left out");
            continue;
        }
        // Repeated keys are all kept here; LocalizationManager::TryLoad settles them by keeping
        // the first.
        data.items.push_back({key->get<std::string>(), value->get<std::string>()});
    }
    // An empty array, or one with only bad entries, still gives a table, just without entries.
    return data;
}

}  // namespace localization
