// Pieces every screen of the main scene has: the page, the title, the back control.
#include "engine/image.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

engine::Element* NewScreen(engine::Element& root, const std::string& name) {
    engine::Element* screen = Node(&root, name, false);
    screen->Stretch();
    Panel(screen, style::kPagePanel);
    return screen;
}

engine::Element* Title(engine::Element* screen, const std::string& key) {
    engine::Element* title = Node(screen, "label_title");
    title->SetAnchorMin({0, 0});
    title->SetAnchorMax({1, 0});
    title->SetPivot({0.5f, 0});
    title->SetOffsetMin({300, 50});
    title->SetOffsetMax({-300, 50 + 130});
    KeyLabel(title, key, style::kTitle, style::kInk)->bold = true;
    return title;
}

engine::Element* BackButton(engine::Element* screen, const std::string& name) {
    engine::Element* back = Node(screen, name);
    back->Place({0, 0}, {style::kMargin, 40}, {260, style::kButtonHeight});
    MakeButton(back, ButtonLook::Quiet, "common_btn_back", "back", style::kBody);
    return back;
}

}  // namespace scenes
