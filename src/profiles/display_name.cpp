// Names on labels: plain, one line, cut to the box.
#include "profiles/display_name.hpp"

namespace profiles {

std::string DisplayName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            out += ' ';  // U+0080 to U+009F
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

void ShowName(engine::Text& label, std::string_view name) {
    label.ellipsis = true;
    label.wrap = false;
    label.shrinkToFit = false;
    label.richText = false;
    label.text = DisplayName(name);
}

}  // namespace profiles

namespace profiles {

void ShowNameInLines(engine::Text& label, std::string_view name) {
    label.ellipsis = true;
    label.wrap = true;
    label.richText = false;
    label.text = DisplayName(name);
}

}  // namespace profiles
