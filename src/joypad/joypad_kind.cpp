// The table of joypad kinds. A kind is added here, with its link and connection controller.
#include "joypad/joypad_kind.hpp"

#include <vector>

#include "engine/component.hpp"
#include "game/game_logit.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/device_controller_esp32.hpp"

namespace joypad {

namespace {

// Holds one table row per joypad kind and answers from it: which controller is registered, what a
// message means and what the face game is told. The shipped rows are checked at compile time, then
// copied once into a list that can grow at run time. Lookups use a kind's Index as the position,
// so the rows must stay in the order of JoypadKind.
JoypadScreen* Nordic() { return DeviceController::deviceController; }
JoypadScreen* Esp32() { return DeviceController_ESP32::deviceController; }

// In the order of JoypadKind: a row's place is its kind's Index.
constexpr std::array<JoypadKindInfo, kJoypadKindCount> kKinds{{
    {JoypadKind::ESP32, "ESP32", "esp32", "group_esp32", "joypad_esp32", "T", "F", false, true, &Esp32},
    {JoypadKind::Nordic, "Nordic", "nordic", "group_nordic", "joypad_nordic", "A", "S", true, false, &Nordic},
}};

// Raising the kind count without adding a row leaves a zeroed last entry, which fails here: its
// kind is 0, not its own index.
constexpr bool EveryRowInItsPlace() {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (Index(kKinds[i].kind) != i || !kKinds[i].registered || kKinds[i].sameLetter.empty()) return false;
    return true;
}
static_assert(EveryRowInItsPlace(), "each joypad kind needs its row, in the order of JoypadKind");

// The shipped rows, then any a test added.
std::vector<JoypadKindInfo>& Table() {
    static std::vector<JoypadKindInfo> rows(kKinds.begin(), kKinds.end());
    return rows;
}

}  // namespace

std::span<const JoypadKindInfo> JoypadKinds() { return Table(); }

// Throws std::out_of_range for a kind without a row, where RegisteredScreen gives null.
const JoypadKindInfo& Describe(JoypadKind kind) { return Table().at(Index(kind)); }

ScopedJoypadKind::ScopedJoypadKind(JoypadKindInfo row) : kind_(static_cast<JoypadKind>(Table().size())) {
    row.kind = kind_;
    // May move the rows, so references from Describe and spans from JoypadKinds must not be kept
    // across it.
    Table().push_back(row);
}

ScopedJoypadKind::~ScopedJoypadKind() {
    std::vector<JoypadKindInfo>& rows = Table();
    // Only the last row can be taken off, so added kinds must end in the reverse order of their
    // making.
    if (!rows.empty() && rows.back().kind == kind_) rows.pop_back();
}

JoypadScreen* RegisteredScreen(JoypadKind kind) {
    const std::vector<JoypadKindInfo>& rows = Table();
    if (Index(kind) >= rows.size() || !rows[Index(kind)].registered) return nullptr;
    return rows[Index(kind)].registered();
}

JoypadButton DecodeAnswer(JoypadKind kind, std::string_view message) {
    const JoypadKindInfo& k = Describe(kind);
    if (message == k.sameLetter) return JoypadButton::Same;
    if (message == k.differentLetter) return JoypadButton::Different;
    return JoypadButton::Other;
}

void SendAnswer(JoypadKind kind, std::string_view message, game::GameLogit* game) {
    if (!game || !game->element()->ActiveSelf()) return;
    engine::Element* target = game->element();
    switch (DecodeAnswer(kind, message)) {
        case JoypadButton::Same: engine::SendMessage(target, game::GameLogit::kClickToCheckCorrectFace, true); break;
        case JoypadButton::Different: engine::SendMessage(target, game::GameLogit::kClickToCheckCorrectFace, false); break;
        case JoypadButton::Other:
            // Set for Nordic but not for ESP32, whose keep-alives also arrive here and must not
            // restart a game.
            if (Describe(kind).otherTextRestarts) engine::SendMessage(target, game::GameLogit::kClickToRestartGame);
            break;
    }
}

}  // namespace joypad
