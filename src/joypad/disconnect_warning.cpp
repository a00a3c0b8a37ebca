// Holds the clock of a game in play behind the warning until the warning goes.
#include "joypad/disconnect_warning.hpp"

#include "engine/element.hpp"

namespace joypad {

void DisconnectWarning::OnShow() {
    // Over another screen there is no game to hold. A question or a tutorial page may hold the
    // clock as well: it runs again only when every one of them has let it go.
    if (canvas_gamePlay && canvas_gamePlay->IsShown()) hold_.Take();
}

void DisconnectWarning::OnHide() { hold_.Release(); }

void DisconnectWarning::ClickToClose() {
    element()->SetActive(false);
    hold_.Release();
}

void DisconnectWarning::ClickToReconnect() {
    ClickToClose();
    if (reconnect) reconnect();
}

}  // namespace joypad
