// What the joypad screens say to a player: names cut to what a row can show, signal in three
// steps, the cause of a Bluetooth that cannot be used, and texts of keys set after building.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.hpp"

namespace joypad {

// A peripheral's name is outside text: at most this many characters are shown or stored.
constexpr size_t kMaxNameCharacters = 40;
// `name` cut to kMaxNameCharacters characters (whole UTF-8 sequences), "…" marking a cut.
std::string CutName(std::string_view name);

// Signal strength as a player reads it: 3 strong, 2 fair, 1 weak.
int SignalStep(int rssi);
// The key of the step's word ("joypad_signal_strong", ...).
const char* SignalKey(int step);
// Bars for the step, filled and empty ("▮▮▯").
std::string SignalBars(int step);

// The key of the plain-words text for a central's initialize error: Bluetooth switched off,
// use of Bluetooth not allowed, or no Bluetooth at all.
const char* BluetoothProblemKey(std::string_view error);

// What a joypad's message was, for the line that lets a player try the buttons.
enum class JoypadButton { Same, Different, Other };
// "Last button pressed: Same" (in the current language) on the label; as plain text.
void ShowLastButton(engine::Text* label, JoypadButton button);
// The line before any button was pressed.
void ShowNoButtonYet(engine::Text* label);

// Shows the current language's text of `key` on the label now, and every time it is shown again.
void SetKeyText(engine::Text* label, std::string_view key);

}  // namespace joypad
