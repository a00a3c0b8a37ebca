// The joypad's status on the main menu (one button for each orientation) and the warning that
// shows over every screen when a joypad is lost.
#include "engine/services.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad/set_main_menu.hpp"
#include "scenes/joypad_status_screen.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

namespace {

// A card with the status picture and its label; a press opens the search for the chosen joypad.
joypad::SetMainMenu* StatusButton(engine::Element* parent, const char* cardName, const char* buttonName, JoypadRoutes& r) {
    engine::Element* e = Node(parent, cardName);
    Panel(e, style::kStatusPanel);
    auto* button = e->AddComponent<engine::Button>();
    // The status button itself is the picture: big enough for a fingertip on its own.
    engine::Element* picture = Node(e, buttonName);
    picture->SetAnchors({0, 0.5f}, {0, 0.5f});
    picture->SetPivot({0, 0.5f});
    picture->SetOffsetMin({14, -60});
    picture->SetOffsetMax({134, 60});
    Icon(picture, "bluetooth", style::kBlue);
    engine::Element* caption = Node(e, "label_joypad");
    caption->SetAnchors({0, 0}, {1, 0.45f});
    caption->SetOffsetMin({150, 14});
    caption->SetOffsetMax({-20, 0});
    KeyLabel(caption, "menu_btn_joypad", style::kToolText, style::kInkSoft, engine::TextAlign::Left);
    // The status label is the status button's own text: the first one below it.
    engine::Element* label = Node(picture, "label_status");
    label->SetAnchors({1, 0.5f}, {1, 0.5f});
    label->SetPivot({0, 0});
    label->SetOffsetMin({16, 0});
    label->SetOffsetMax({16 + 250, 56});
    engine::Text* text = Label(label, style::kSmall, style::kInk, engine::TextAlign::Left);
    text->bold = true;
    text->wrap = false;
    text->shrinkToFit = true;
    auto* status = picture->AddComponent<joypad::SetMainMenu>();
    status->btn_bluetooth = picture->AddComponent<engine::Button>();
    status->sprite_connected = engine::Resources().LoadSprite("ui/icon_bluetooth");
    status->sprite_disconnected = engine::Resources().LoadSprite("ui/icon_cross");
    status->kind = r.chosen;
    // The card takes the press wherever it lands, and waits while a disconnect is under way.
    JoypadRoutes* routes = &r;
    auto open = [routes] { routes->OpenSearch(routes->chosen); };
    status->btn_bluetooth->AddListener(open);
    button->AddListener([status] { status->btn_bluetooth->Click(); });
    r.statusButtons.push_back(status);
    return status;
}

}  // namespace

void AddJoypadStatusButtons(engine::Element* menu, MainScreens& s) {
    using engine::Vec2;
    engine::Element* group = Node(menu, joypad_status::kGroup);
    group->Stretch();
    // Built after the menu's popups, it goes under them, so that their veil covers it too.
    for (size_t i = 0; i < menu->ChildCount(); ++i)
        if (menu->Child(i)->Name().rfind("popup_", 0) == 0) {
            group->SetSiblingIndex(static_cast<int>(i));
            break;
        }
    // Two cards, one per orientation, whatever the number of kinds: each follows the chosen kind,
    // and every kind's controller is handed both (WireJoypad).
    joypad::SetMainMenu* portrait = StatusButton(group, joypad_status::kPortraitCard, joypad_status::kPortraitButton,
                                                 *s.joypad);
    joypad::SetMainMenu* landscape = StatusButton(group, joypad_status::kLandscapeCard, joypad_status::kLandscapeButton,
                                                  *s.joypad);
    engine::Element* p = portrait->element()->Parent();
    engine::Element* l = landscape->element()->Parent();
    OnOrientation(group, [=](bool isPortrait, Vec2 size) {
        p->SetActive(isPortrait);
        l->SetActive(!isPortrait);
        // Portrait: a row of its own under the player's card; landscape: under the player's card.
        if (isPortrait)
            p->Place({0.5f, 0}, {0, 50 + 190 + style::kGap}, {size.x - 2 * style::kMargin, style::kStatusRowHeight});
        else
            l->Place({0, 0}, {style::kMargin, 236}, {440, 140});
    });
}

engine::Element* BuildJoypadWarning(engine::Element& root, MainScreens& s) {
    engine::Element* layer = Node(&root, "Canvas_disconnectBluetoothWarning", false);
    layer->Stretch();
    Panel(layer, style::kVeilPanel);
    auto* veil = layer->AddComponent<engine::Button>();
    veil->pressedTint = engine::kWhite;
    auto* warning = layer->AddComponent<joypad::DisconnectWarning>();
    warning->canvas_gamePlay = nullptr;  // set once the gameplay screen exists (WireJoypad)
    engine::Element* card = Node(layer, "card");
    Panel(card, style::kCardPanel);
    engine::Element* icon = Node(card, "img_joypad");
    Icon(icon, "bluetooth", style::kVermillion);
    engine::Element* title = Node(card, "label_title");
    KeyLabel(title, "joypad_lost", style::kHeading, style::kInk)->bold = true;
    engine::Element* message = Node(card, "label_message");
    KeyLabel(message, "joypad_lost_hint", style::kBody, style::kInk)->wrap = true;
    engine::Element* go = Node(card, "btn_ClickToClose");
    MakeButton(go, ButtonLook::Primary, "joypad_btn_continue", "play")->AddListener([warning] { warning->ClickToClose(); });
    engine::Element* again = Node(card, "btn_ClickToReconnect");
    MakeButton(again, ButtonLook::Secondary, "joypad_btn_reconnect", "bluetooth")->AddListener([warning] {
        warning->ClickToReconnect();
    });
    veil->AddListener([warning] { warning->ClickToClose(); });
    OnOrientation(layer, [=](bool portrait, engine::Vec2 size) {
        engine::Vec2 c = portrait ? engine::Vec2{size.x - 2 * style::kMargin, 1000} : engine::Vec2{1200, 760};
        card->Place({0.5f, 0.5f}, {0, 0}, c);
        icon->Place({0.5f, 0}, {0, 40}, {150, 150});
        title->Place({0.5f, 0}, {0, 210}, {c.x - 120, 110});
        float buttons = portrait ? 2 * style::kButtonHeight + style::kGap : style::kButtonHeight;
        message->Place({0.5f, 0}, {0, 330}, {c.x - 120, c.y - 330 - buttons - 90});
        if (portrait) {
            // Two rows: going on first, the bigger choice.
            go->Place({0.5f, 1}, {0, -50 - style::kButtonHeight - style::kGap}, {c.x - 120, style::kButtonHeight});
            again->Place({0.5f, 1}, {0, -50}, {c.x - 120, style::kButtonHeight});
        } else {
            float w = (c.x - 120 - style::kGap) / 2;
            go->Place({0, 1}, {60, -50}, {w, style::kButtonHeight});
            again->Place({1, 1}, {-60, -50}, {w, style::kButtonHeight});
        }
    });
    (void)s;
    return layer;
}

}  // namespace scenes
