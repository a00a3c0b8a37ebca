// The screens of the two scenes, one builder per screen, and what they share while being built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/element.hpp"
#include "joypad/joypad_routes.hpp"
#include "scenes/change_profile_screen.hpp"
#include "scenes/create_account_screen.hpp"
#include "scenes/find_device_screen.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/graph_screen.hpp"
#include "scenes/main_menu_screen.hpp"
#include "scenes/select_device_screen.hpp"
#include "scenes/tutorial_screen.hpp"

namespace shell {
class GameController;
}
namespace game {
class GameLogit;
}

namespace scenes {

using joypad::JoypadRoutes;

// The screens of the main scene and the components that controls of other screens call.
struct MainScreens {
    shell::GameController* controller = nullptr;
    engine::Element* canvas_createAccount = nullptr;
    engine::Element* canvas_selectDevice = nullptr;
    engine::Element* canvas_findDevice = nullptr;
    engine::Element* canvas_mainMenu = nullptr;
    engine::Element* canvas_gamePlay = nullptr;
    engine::Element* canvas_graph = nullptr;
    engine::Element* canvas_tutorial = nullptr;
    engine::Element* canvas_editProfile = nullptr;
    engine::Element* canvas_changeProfile = nullptr;
    game::GameLogit* game = nullptr;
    std::shared_ptr<JoypadRoutes> joypad = std::make_shared<JoypadRoutes>();
    engine::Element* canvas_disconnectWarning = nullptr;
};

// Each builder makes its screen hidden, under the scene's root; wiring that reaches other
// screens happens in BuildMainScene once all of them exist, to the controls the builders hand
// back (the builders of the screens with such controls are declared in the screens' headers).
// The pictures the main menu shows as it first comes up (each stage's first face), by
// resource path: they are decoded while the main scene loads.
std::vector<std::string> MainMenuFirstPictures();
// The connection status buttons of the main menu, one for each orientation.
void AddJoypadStatusButtons(engine::Element* menu, MainScreens& s);
// The lost-joypad warning, over every other screen.
engine::Element* BuildJoypadWarning(engine::Element& root, MainScreens& s);

// A back control in the top-left corner of a screen.
engine::Element* BackButton(engine::Element* screen, const std::string& name);
// A screen's title bar text.
engine::Element* Title(engine::Element* screen, const std::string& key);
// A plain full-screen page behind a screen's content.
engine::Element* NewScreen(engine::Element& root, const std::string& name);

}  // namespace scenes
