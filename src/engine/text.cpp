// Colour markup of text labels.
#include "engine/text.hpp"

#include <cctype>

namespace engine {

// Splits label markup into coloured runs. Runs walks the string once with a stack of colours whose
// bottom is the label's own colour: a tag whose colour ParseColor accepts ends the current run and
// pushes, and a closing tag pops. PlainText joins those same runs, so both agree on what counts as
// a tag. ParseColor writes its result only when it returns true.
bool Text::ParseColor(std::string_view spec, Color& out) {
    if (spec.size() >= 2 && (spec.front() == '"' || spec.front() == '\'') && spec.back() == spec.front())
        spec = spec.substr(1, spec.size() - 2);
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static constexpr Named named[] = {{"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000},
                                      {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080},
                                      {"gray", 0x808080},  {"purple", 0x800080}, {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
                                      {"lime", 0x00FF00},  {"brown", 0xA52A2A}};
    for (const auto& n : named)
        if (spec == n.name) {
            out = Color::Hex(n.rgb);
            return true;
        }
    if (spec.empty() || spec[0] != '#') return false;
    spec.remove_prefix(1);
    if (spec.size() != 6 && spec.size() != 8) return false;
    uint32_t v = 0;
    for (char c : spec) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    // Eight digits carry alpha in the lowest byte: #FF000080 becomes colour 0xFF0000 with alpha
    // 128/255, about 0.5.
    if (spec.size() == 6)
        out = Color::Hex(v);
    else
        out = Color::Hex(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
    return true;
}

std::vector<Text::Run> Text::Runs() const {
    const std::string& text = this->text;
    std::vector<Run> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back({text, color});
        return runs;
    }
    std::vector<Color> stack{color};
    std::string current;
    // Colours the run from the top of the stack, so it has to run before each push or pop;
    // otherwise text before a tag would take the colour meant for after it.
    auto flush = [&] {
        if (!current.empty()) runs.push_back({std::move(current), stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t close = text.find('>', i);
            Color c;
            if (close != std::string::npos && ParseColor(std::string_view(text).substr(i + 7, close - i - 7), c)) {
                flush();
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        // Tags that were not accepted land here too, one character at a time, including a closing
        // tag with nothing left to close.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace engine
