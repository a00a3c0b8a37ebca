// Small builders the screens are written with: panels, labels, buttons, icons, popups.
#pragma once

#include <functional>
#include <string>

#include "engine/button.hpp"
#include "engine/element.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/text.hpp"

namespace scenes {

enum class ButtonLook { Primary, Secondary, Same, Different, Quiet, Danger };

// A child element, hidden when asked (screens are built hidden and shown by navigation).
engine::Element* Node(engine::Element* parent, const std::string& name, bool active = true);
namespace style {
struct PanelLook;
}
// A filled rectangle with the look's colour and corners, filling the element.
engine::Image* Panel(engine::Element* e, const style::PanelLook& look);
// A soft shadow under a card: a sibling placed just below and behind it.
void Shadow(engine::Element* card);
// A label filling its element. With a key it takes the current language's text when shown.
engine::Text* Label(engine::Element* e, float size, engine::Color color, engine::TextAlign align = engine::TextAlign::Center);
engine::Text* KeyLabel(engine::Element* e, const std::string& key, float size, engine::Color color,
                       engine::TextAlign align = engine::TextAlign::Center);
// An icon picture from ui/ (white on transparent), tinted.
engine::Image* Icon(engine::Element* e, const std::string& name, engine::Color tint);
// A button with a rounded background, an optional icon on the left and a localized caption.
engine::Button* MakeButton(engine::Element* e, ButtonLook look, const std::string& key, const std::string& icon = {},
                           float textSize = 0.0f);
// Lets the caption of a button made by MakeButton take two lines: for a caption of several
// words that, on one line, would have to shrink below its floor in a narrow button.
void LetCaptionWrap(engine::Element* button);
// A language's button: the globe and the language's own name, which reads the same whatever
// language the game speaks.
engine::Button* LanguageButton(engine::Element* e, const char* name);
// A one-line text field filling its element: typed text and a localized placeholder, both
// inset from the left by `inset` (room for an icon).
engine::InputField* TextField(engine::Element* e, const std::string& placeholderKey, float textSize, float inset,
                              size_t characterLimit);
// The name of a popup's card, under the popup's layer.
inline constexpr char kPopupCard[] = "card";
// A dimmed full-screen layer with a centred card; returns the card. Hidden at first. The card
// keeps a margin from the screen's edges: it is made narrower or lower where it would not fit.
engine::Element* Popup(engine::Element* screen, const std::string& name, engine::Vec2 cardSize);
// A popup card's size, where a screen's layout chooses it (still kept inside the screen).
void SetPopupCardSize(engine::Element* card, engine::Vec2 size);
engine::Color LookBackground(ButtonLook look);
engine::Color LookText(ButtonLook look);

// Re-places children whenever the element is shown or resized, for portrait and landscape.
class OrientationLayout : public engine::Component {
public:
    std::function<void(bool portrait, engine::Vec2 size)> apply;
    void OnShow() override { Apply(); }
    void OnFirstFrame() override { Apply(); }
    void OnResize() override { Apply(); }
    void Apply();
};

// Runs an action every time its element becomes shown.
class OnShowAction : public engine::Component {
public:
    std::function<void()> action;
    void OnShow() override {
        if (action) action();
    }
};

// Escape, and a phone's Back, run an action while nothing covers the element: the topmost
// layer that takes Back (a popup over a screen) answers it, once per press.
class BackKey : public engine::Component {
public:
    std::function<void()> action;
    void OnFrame() override;
};
inline void OnBack(engine::Element* e, std::function<void()> action) {
    e->AddComponent<BackKey>()->action = std::move(action);
}

// Lays out and wires a subtree whose size depends on the orientation.
inline void OnOrientation(engine::Element* e, std::function<void(bool, engine::Vec2)> apply) {
    e->AddComponent<OrientationLayout>()->apply = std::move(apply);
}

}  // namespace scenes
