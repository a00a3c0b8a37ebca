// Pieces every screen of the main scene has: the page, the title, the back control.
#include <algorithm>

#include "engine/button.hpp"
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

namespace {
constexpr float kBackWidth = 260.0f;
// The narrowest a centred title may be; narrower, it gives up the margin on its right.
constexpr float kMinCentredTitle = 800.0f;

// Marks the back control of a screen, so that the screen's title keeps clear of it.
class BackCorner : public engine::Component {};

bool HasBackControl(engine::Element* screen) {
    for (size_t i = 0; i < screen->ChildCount(); ++i)
        if (screen->Child(i)->GetComponent<BackCorner>()) return true;
    return false;
}
}  // namespace

engine::Element* Title(engine::Element* screen, const std::string& key) {
    engine::Element* title = Node(screen, "label_title");
    title->SetAnchorMin({0, 0});
    title->SetAnchorMax({1, 0});
    title->SetPivot({0.5f, 0});
    title->SetOffsetMin({300, 50});
    title->SetOffsetMax({-300, 50 + 130});
    KeyLabel(title, key, style::kTitle, style::kInk)->bold = true;
    // Beside a back control the title keeps clear of it: centred between two margins as wide
    // as the control where the screen is wide enough, otherwise in the room right of it.
    if (HasBackControl(screen)) {
        OnOrientation(title, [title, screen](bool, engine::Vec2) {
            const float clear = style::kMargin + kBackWidth + style::kGap;
            const engine::Rect page = screen->WorldRect();
            const float width = page.w;
            float right = width - 2 * clear >= kMinCentredTitle ? clear : style::kMargin;
            // A control of the screen's own at the top right (a results report) narrows it there.
            for (size_t i = 0; i < screen->ChildCount(); ++i) {
                engine::Element* c = screen->Child(i);
                if (c == title || !c->ActiveSelf() || !c->GetComponent<engine::Button>()) continue;
                const engine::Rect r = c->WorldRect();
                const float x = r.x - page.x, y = r.y - page.y;
                if (y < 50 + 130 && y + r.h > 50 && x > width / 2) right = std::max(right, width - x + style::kGap);
            }
            title->SetOffsetMin({clear, 50});
            title->SetOffsetMax({-right, 50 + 130});
        });
    }
    return title;
}

engine::Element* BackButton(engine::Element* screen, const std::string& name) {
    engine::Element* back = Node(screen, name);
    back->Place({0, 0}, {style::kMargin, 40}, {kBackWidth, style::kButtonHeight});
    back->AddComponent<BackCorner>();
    MakeButton(back, ButtonLook::Quiet, "common_btn_back", "back", style::kBody);
    return back;
}

}  // namespace scenes
