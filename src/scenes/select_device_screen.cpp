// The joypad offer (at the first start, and from the menu): one choice per kind of joypad, the
// remembered Nordic joypad to reconnect or forget, or skip and answer on the screen.
#include <string>
#include <vector>

#include "joypad/device_controller.hpp"
#include "joypad/remembered_joypad_label.hpp"
#include "joypad/set_enable_by_regis_status.hpp"
#include "scenes/screens.hpp"
#include "scenes/select_device_screen.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

SelectDeviceScreen BuildSelectDeviceScreen(engine::Element& root, MainScreens& s) {
    using engine::Vec2;
    JoypadRoutes& r = *s.joypad;
    engine::Element* screen = NewScreen(root, select_device::kScreen);
    Title(screen, "joypad_selectDevice_title");
    engine::Element* card = Node(screen, select_device::kCard);
    Panel(card, style::kCardPanel);
    engine::Element* icon = Node(card, "img_joypad");
    Icon(icon, "bluetooth", style::kBlue);
    engine::Element* message = Node(card, "label_message");
    KeyLabel(message, "joypad_selectDevice_message", style::kBody, style::kInk)->wrap = true;
    // Each kind's choice, in the table's order, named after its row, with what it is called on its
    // label and which buttons it has under it: every kind's button first, then every description.
    struct Offer {
        engine::Element* choice;
        engine::Element* about;
    };
    std::vector<Offer> offers;
    for (const joypad::JoypadKindInfo& k : joypad::JoypadKinds()) {
        engine::Element* choice = Node(card, select_device::OfferName(k.kind));
        MakeButton(choice, ButtonLook::Primary, "joypad_btn_" + std::string(k.tag), "bluetooth")
            ->AddListener([&r, kind = k.kind] { r.OpenSearch(kind); });
        offers.push_back({choice, nullptr});
    }
    for (size_t i = 0; i < offers.size(); ++i) {
        const std::string tag(joypad::JoypadKinds()[i].tag);
        engine::Element* e = Node(card, "label_" + tag);
        engine::Text* t = KeyLabel(e, "joypad_" + tag + "_describe", style::kSmall, style::kInkSoft);
        t->wrap = true;
        t->shrinkToFit = true;
        offers[i].about = e;
    }

    // The remembered Nordic joypad: shown only while one is stored.
    engine::Element* remembered = Node(card, "group_rememberedDevice");
    remembered->AddComponent<joypad::SetEnableByRegisStatus>();
    engine::Element* name = Node(remembered, "lb_deviceName");
    engine::Text* nameText = Label(name, style::kBody, style::kInk, engine::TextAlign::Left);
    nameText->wrap = false;
    nameText->shrinkToFit = true;
    name->AddComponent<joypad::RememberedJoypadLabel>();
    engine::Element* caption = Node(remembered, "label_remembered");
    KeyLabel(caption, "joypad_remembered", style::kSmall, style::kInkSoft, engine::TextAlign::Left);
    engine::Element* reconnect = Node(remembered, "btn_SearchingDevice_remembered");
    MakeButton(reconnect, ButtonLook::Secondary, "joypad_btn_reconnect")->AddListener([&r] {
        r.OpenSearch(joypad::JoypadKind::Nordic);
    });
    engine::Element* forget = Node(remembered, "btn_ClickToCancelConnectedDevice");
    MakeButton(forget, ButtonLook::Quiet, "joypad_btn_forget", "trash")->AddListener([&r, remembered] {
        r.nordic->ClickToCancelConnectedDevice();
        remembered->SetActive(false);
    });
    LetCaptionWrap(forget);

    // It hides itself while nothing is remembered; each showing of the screen asks again.
    screen->AddComponent<OnShowAction>()->action = [remembered] { remembered->SetActive(true); };

    engine::Element* skip = Node(card, select_device::kSkip);
    MakeButton(skip, ButtonLook::Secondary, "joypad_btn_skip", "play");
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        // Portrait stacks the offers, each a row taller than its button; landscape puts them side by side.
        const float offerRow = 270;
        const float extraRows = static_cast<float>(offers.size()) - 2;
        Vec2 c = portrait ? Vec2{size.x - 2 * style::kMargin, 1500 + extraRows * offerRow} : Vec2{1400, 830};
        card->Place({0.5f, 0}, {0, portrait ? 260.0f : 210.0f}, c);
        float inner = c.x - 120;
        float half = (inner - style::kGap) / 2;
        float h = style::kButtonHeight;
        if (portrait) {
            icon->SetActive(true);
            icon->Place({0.5f, 0}, {0, 40}, {160, 160});
            message->Place({0.5f, 0}, {0, 220}, {inner, 200});
            for (size_t i = 0; i < offers.size(); ++i) {
                float y = 440 + static_cast<float>(i) * offerRow;
                offers[i].choice->Place({0.5f, 0}, {0, y}, {inner, h});
                offers[i].about->Place({0.5f, 0}, {0, y + h}, {inner, 90});
            }
            remembered->Place({0.5f, 0}, {0, 990 + extraRows * offerRow}, {inner, 90 + h});
            caption->Place({0, 0}, {0, 0}, {inner * 0.4f, 80});
            name->Place({0, 0}, {inner * 0.4f, 0}, {inner * 0.6f, 80});
            reconnect->Place({0, 1}, {0, 0}, {half, h});
            forget->Place({1, 1}, {0, 0}, {half, h});
        } else {
            icon->SetActive(false);  // the row of choices needs the room
            message->Place({0.5f, 0}, {0, 40}, {inner, 110});
            // The last offer keeps to the right edge, the others go from the left.
            float n = static_cast<float>(offers.size());
            float w = offers.size() == 2 ? half : (inner - (n - 1) * style::kGap) / n;
            for (size_t i = 0; i < offers.size(); ++i) {
                bool last = offers.size() > 1 && i + 1 == offers.size();
                Vec2 anchor = last ? Vec2{1, 0} : Vec2{0, 0};
                float x = last ? -60.0f : 60 + static_cast<float>(i) * (w + style::kGap);
                offers[i].choice->Place(anchor, {x, 165}, {w, h});
                offers[i].about->Place(anchor, {x, 170 + h}, {w, 105});
            }
            float third = (inner - 2 * style::kGap) / 3;
            remembered->Place({0.5f, 0}, {0, 450}, {inner, h});
            caption->Place({0, 0}, {0, 0}, {third, 60});
            name->Place({0, 1}, {0, 0}, {third, h - 60});
            reconnect->Place({0, 0}, {third + style::kGap, 0}, {third, h});
            forget->Place({1, 0}, {0, 0}, {third, h});
        }
        skip->Place({0.5f, 1}, {0, -50}, {portrait ? inner : half, h});
    });
    return {screen, skip};
}

std::string select_device::OfferName(joypad::JoypadKind kind) {
    return std::string(kOfferPrefix) + std::string(joypad::Describe(kind).tag);
}

std::string select_device::OfferPath(joypad::JoypadKind kind) {
    return std::string(JoinPath(kScreen, kCard)) + "/" + OfferName(kind);
}

}  // namespace scenes
