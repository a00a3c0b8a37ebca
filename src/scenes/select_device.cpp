// After the first profile: offer to pair a joypad now, or to skip to the menu.
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

// Creates the elements once and leaves their placement to the orientation callback. Neither button
// gets a listener here and only the screen is returned, so code that wires them has to reach them
// through it.
engine::Element* BuildSelectDeviceScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, "canvas_selectDevice");
    Title(screen, "joypad_selectDevice_title");
    engine::Element* card = Node(screen, "card");
    Panel(card, style::kCardPanel);
    engine::Element* icon = Node(card, "img_joypad");
    Icon(icon, "bluetooth", style::kBlue);
    engine::Element* message = Node(card, "label_message");
    KeyLabel(message, "joypad_selectDevice_message", style::kBody, style::kInk)->wrap = true;
    engine::Element* find = Node(card, "btn_MoveToNextStage_canvas_findDevice");
    MakeButton(find, ButtonLook::Primary, "joypad_btn_find", "bluetooth");
    engine::Element* skip = Node(card, "btn_skip");
    MakeButton(skip, ButtonLook::Secondary, "joypad_btn_skip", "play");
    // Captures by value: the element pointers are locals of the builder, so references would
    // dangle in a later call.
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        Vec2 c = portrait ? Vec2{size.x - 2 * style::kMargin, 1200} : Vec2{1300, 760};
        card->Place({0.5f, 0}, {0, portrait ? 300.0f : 230.0f}, c);
        icon->Place({0.5f, 0}, {0, 50}, {200, 200});
        message->Place({0.5f, 0}, {0, 280}, {c.x - 120, portrait ? 360.0f : 200.0f});
        // Keeps 60 units free at each side. Sideways, a 1300 card leaves 1180, and taking off the
        // 32 gap gives two buttons of 574.
        float bw = portrait ? c.x - 120 : (c.x - 120 - style::kGap) / 2;
        if (portrait) {
            // Lifted by the skip button's height plus one gap, 60 + 160 + 32 = 252 units, so the
            // stacked buttons don't overlap.
            find->Place({0.5f, 1}, {0, -60 - style::kButtonHeight - style::kGap}, {bw, style::kButtonHeight});
            skip->Place({0.5f, 1}, {0, -60}, {bw, style::kButtonHeight});
        } else {
            find->Place({0, 1}, {60, -60}, {bw, style::kButtonHeight});
            skip->Place({1, 1}, {-60, -60}, {bw, style::kButtonHeight});
        }
    });
    return screen;
}

}  // namespace scenes
