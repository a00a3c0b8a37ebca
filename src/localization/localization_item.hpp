// One entry of a string table: a key and the text shown for it in the table's language.
#pragma once

#include <string>

namespace localization {

struct LocalizationItem {
    std::string key;
    std::string value;
};

}  // namespace localization
