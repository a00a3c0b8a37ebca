// The root of a string table file: its language code and its entries in file order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localization_item.hpp"

namespace localization {

struct LocalizationData {
    std::string language;
    std::vector<LocalizationItem> items;

    // Reads a table file: a JSON object with the text "language" and the array "items" of
    // objects with the texts "key" and "value"; other members are ignored. Returns nullopt
    // when the text is not such a table, after telling `problem` why (one sentence). An
    // entry without a key or value text is left out and told to `problem` too, so that one
    // bad entry costs its own text and not the whole language.
    static std::optional<LocalizationData> Read(std::string_view json, const std::function<void(std::string)>& problem);
};

}  // namespace localization
