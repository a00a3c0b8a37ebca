// Words for the joypad screens, chosen from what the radio reports.
#include "joypad/joypad_words.hpp"

#include <cctype>

#include "engine/element.hpp"
#include "localization/localization_manager.hpp"
#include "localization/localized_text.hpp"

namespace joypad {

// Turns what the radio reports into what a player reads: shortened names, signal steps and bars,
// and texts looked up by key in the current language. The functions that write to a label do
// nothing when it is null. Those for the last button also switch markup off.
std::string CutName(std::string_view name) {
    size_t at = 0;
    for (size_t count = 0; at < name.size(); ++count) {
        // Tested only while bytes remain, so a name of exactly 40 characters comes back whole, and
        // one of 41 becomes its first 40 and an ellipsis.
        if (count == kMaxNameCharacters) return std::string(name.substr(0, at)) + "\xE2\x80\xA6";
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(name);
}

int SignalStep(int rssi) {
    // The limits belong to the better step: -65 is strong, -66 fair, -80 still fair and -81 weak.
    if (rssi >= -65) return 3;
    if (rssi >= -80) return 2;
    return 1;
}

const char* SignalKey(int step) {
    if (step >= 3) return "joypad_signal_strong";
    if (step == 2) return "joypad_signal_fair";
    return "joypad_signal_weak";
}

std::string SignalBars(int step) {
    std::string bars;
    // Step 2 gives two filled bars and one hollow.
    for (int i = 1; i <= 3; ++i) bars += i <= step ? "\xE2\x96\xAE" : "\xE2\x96\xAF";
    return bars;
}

const char* BluetoothProblemKey(std::string_view error) {
    std::string lower(error);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
    // Checked before the wording for off, so "permission denied, Bluetooth is off" counts as not
    // allowed. An error that matches neither group, an empty one included, ends as missing.
    if (has("permission") || has("not allowed") || has("denied") || has("notpermitted") || has("not authorized"))
        return "joypad_problem_notAllowed";
    if (has(" is off") || has("powered off") || has("switched off") || has("turned off")) return "joypad_problem_off";
    return "joypad_problem_missing";
}

void SetKeyText(engine::Text* label, std::string_view key) {
    if (!label) return;
    // The component keeps the key for later showings; without the new one it would bring back its
    // earlier text.
    if (auto* localized = label->element()->GetComponent<localization::LocalizedText>()) localized->key = std::string(key);
    label->text = localization::LocalizationManager::LocalizedValue(key);
}

}  // namespace joypad

namespace joypad {

void ShowLastButton(engine::Text* label, JoypadButton button) {
    if (!label) return;
    const char* key = button == JoypadButton::Same        ? "joypad_button_same"
                      : button == JoypadButton::Different ? "joypad_button_different"
                                                          : "joypad_button_other";
    label->richText = false;
    label->text = localization::LocalizationManager::LocalizedValue("joypad_lastButton") + " " +
                  localization::LocalizationManager::LocalizedValue(key);
}

void ShowNoButtonYet(engine::Text* label) {
    if (!label) return;
    label->richText = false;
    label->text = localization::LocalizationManager::LocalizedValue("joypad_lastButton_none");
}

}  // namespace joypad
