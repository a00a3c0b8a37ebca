// The opened list is a layer over the whole screen, so a press outside it closes it.
#include "engine/dropdown.hpp"

#include <algorithm>

#include "engine/button.hpp"
#include "engine/image.hpp"

namespace engine {

// Keeps the chosen index within the options and shows its text in the caption. Each opening builds
// a new layer on the screen with one button per option; a press on an option closes the list and
// then sets the value, and a press elsewhere on the layer only closes it. The handle to the layer
// is the sole record of being open.
void Dropdown::SetValueWithoutNotify(int index) {
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    int old = value_;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and value 2, SetValue(9) stays at 2 and tells
    // nobody.
    if (value_ == old) return;
    // The loop runs over a copy, so a handler may add or remove handlers.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(value_);
}

void Dropdown::RefreshShownValue() {
    if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size())) captionText->text = options[value_];
}

void Dropdown::Open() {
    if (list_ || !element()) return;
    Element* screen = element()->Screen();
    // Built inactive, so no component runs its steps until SetActive(true) below, when all fields
    // are set.
    Element* layer = screen->AddChild(element()->Name() + "_list", false);
    layer->Stretch();
    auto* shade = layer->AddComponent<Image>();
    shade->color = Color{0, 0, 0, 0.25f};
    layer->AddComponent<Button>()->AddListener([this] { Close(); });

    Rect own = element()->WorldRect();
    Rect screenRect = screen->WorldRect();
    Element* panel = layer->AddChild("list");
    float h = itemHeight * static_cast<float>(options.size());
    float top = own.Bottom() - screenRect.y;
    // Opens upwards when there is no room below: on a 1000 high screen, a dropdown from 800 to 900
    // with three 110 high items would end at 1230, so top becomes 800 - 330 = 470. It never goes
    // above 0.
    if (top + h > screenRect.h) top = std::max(0.0f, own.y - screenRect.y - h);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({0, 0});
    panel->SetPivot({0, 0});
    panel->SetOffsetMin({own.x - screenRect.x, top});
    panel->SetOffsetMax(panel->OffsetMin() + Vec2{own.w, h});
    panel->AddComponent<Image>()->color = listColor;
    for (size_t i = 0; i < options.size(); ++i) {
        Element* item = panel->AddChild("option_" + std::to_string(i));
        item->SetAnchorMin({0, 0});
        item->SetAnchorMax({1, 0});
        item->SetPivot({0, 0});
        item->SetOffsetMin({0, itemHeight * static_cast<float>(i)});
        item->SetOffsetMax({0, itemHeight * static_cast<float>(i + 1)});
        auto* bg = item->AddComponent<Image>();
        bg->color = static_cast<int>(i) == value_ ? chosenColor : listColor;
        int index = static_cast<int>(i);
        item->AddComponent<Button>()->AddListener([this, index] {
            // Closing first lets the handlers see a closed list. Destroy only marks and queues the
            // layer, so this lambda is still there for SetValue.
            Close();
            SetValue(index);
        });
        Element* label = item->AddChild("label");
        label->Stretch(24, 0, 24, 0);
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = fontSize;
        t->color = itemTextColor;
        t->alignment = TextAlign::Left;
    }
    list_ = layer;
    layer->SetActive(true);
}

void Dropdown::Close() {
    if (Element* list = list_.Get()) list->Destroy();
    list_.Reset();
}

}  // namespace engine
