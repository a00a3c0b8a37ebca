// Switching between joypad kinds: the status buttons, the search screen's halves, the search.
#include "joypad/joypad_routes.hpp"

#include "joypad/set_main_menu.hpp"

namespace joypad {

// Keeps the status buttons, the halves of the search screen and the search itself on one chosen
// kind. OpenSearch stores the choice first, then shows that kind's half and starts its search.
// LeaveSearch and SearchAgain later act on the stored choice.
void JoypadRoutes::Choose(JoypadKind kind) {
    chosen = kind;
    for (SetMainMenu* b : statusButtons) {
        b->kind = kind;
        b->UpdateStatus();
    }
}

void JoypadRoutes::OpenSearch(JoypadKind kind) {
    Choose(kind);
    for (const JoypadKindInfo& k : JoypadKinds())
        if (engine::Element* g = Group(k.kind)) g->SetActive(k.kind == kind);
    if (showSearchScreen) showSearchScreen();
    if (JoypadScreen* s = Screen(kind)) s->SearchingDevice();
}

void JoypadRoutes::LeaveSearch() {
    if (JoypadScreen* s = Screen(chosen)) s->LeaveSearch();
}

void JoypadRoutes::SearchAgain() {
    if (JoypadScreen* s = Screen(chosen)) s->SearchingDevice();
}

void JoypadRoutes::SetGroup(JoypadKind kind, engine::Element* group) {
    // A kind added after construction makes the list grow; places not yet set hold null.
    if (groups.size() <= Index(kind)) groups.resize(Index(kind) + 1, nullptr);
    groups[Index(kind)] = group;
}

}  // namespace joypad
