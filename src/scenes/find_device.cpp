// The joypad search screen: its list and status; the search itself comes with the joypad link.
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/animate_dot_text.hpp"

namespace scenes {

// Builds the joypad search screen as a fixed tree: a back button and title on the screen, then one
// card with a hint, an animated status line, a device list panel and a done button. Nothing here
// starts a search or fills the list; the layout callback only sizes the parts for portrait or
// landscape.
engine::Element* BuildFindDeviceScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, "canvas_findDevice");
    BackButton(screen, "btn_MoveToPreviousStage");
    Title(screen, "joypad_findDevice_title");
    engine::Element* card = Node(screen, "card");
    Panel(card, style::kCardPanel);
    engine::Element* hint = Node(card, "label_hint");
    KeyLabel(hint, "joypad_findDevice_hint", style::kBody, style::kInk)->wrap = true;
    engine::Element* searching = Node(card, "label_searching");
    Label(searching, style::kHeading, style::kInkSoft);
    searching->AddComponent<shell::AnimateDotText>();  // its text is set when a search starts
    engine::Element* list = Node(card, "group_deviceList");
    Panel(list, style::kFieldPanel);
    engine::Element* done = Node(card, "btn_MoveToNextStage_canvas_mainMenu");
    MakeButton(done, ButtonLook::Primary, "joypad_btn_done", "check");
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        Vec2 c = portrait ? Vec2{size.x - 2 * style::kMargin, size.y - 500} : Vec2{1500, 780};
        card->Place({0.5f, 0}, {0, 240}, c);
        hint->Place({0.5f, 0}, {0, 40}, {c.x - 120, 160});
        searching->Place({0.5f, 0}, {0, 210}, {c.x - 120, 90});
        // The list takes what the lines above and the button below leave free. It ends at c.y -
        // kButtonHeight - 100 and the button starts at c.y - kButtonHeight - 50, so 50 units stay
        // between them.
        list->Place({0.5f, 0}, {0, 320}, {c.x - 120, c.y - 320 - style::kButtonHeight - 100});
        done->Place({0.5f, 1}, {0, -50}, {600, style::kButtonHeight});
    });
    return screen;
}

}  // namespace scenes
