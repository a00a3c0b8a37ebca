// The builders behind every screen, so the screens read like their layout.
#include "scenes/ui.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/services.hpp"
#include "localization/localized_text.hpp"
#include "scenes/style.hpp"

namespace scenes {

// Builds interface pieces by attaching engine components to elements and handing back a plain
// pointer for further set-up. The small builders feed the larger ones: Panel gives a background,
// KeyLabel is a Label with a localization key, and MakeButton and Popup combine them. Popup also
// registers its card's Fit through OnOrientation, so OrientationLayout::Apply later passes it the
// layer's current size. BackKey polls for Escape on each of its frames, and all its instances
// share one record of the last press answered.
engine::Element* Node(engine::Element* parent, const std::string& name, bool active) { return parent->AddChild(name, active); }

engine::Image* Panel(engine::Element* e, const style::PanelLook& look) {
    auto* img = e->AddComponent<engine::Image>();
    img->color = look.color;
    const float radius = look.radius;
    // With a radius of 0 no sprite is set and the image stays a plain rectangle.
    if (radius > 0.0f) {
        // Large corners come from the circle picture, so they stay sharp when scaled up.
        bool large = radius > style::kRoundedSliceBorder * 1.5f;
        img->sprite = engine::Resources().LoadSprite(large ? "ui/circle" : "ui/rounded_rect");
        img->type = engine::ImageType::Sliced;
        img->sliceBorder = large ? style::kCircleSliceBorder : style::kRoundedSliceBorder;
        // The scale turns the sprite's border into the wanted corner: a radius of half the border
        // gives 0.5.
        img->sliceScale = radius / img->sliceBorder;
    }
    return img;
}

// Copies the card's anchors, pivot and offsets once, so call it after the card is placed under its
// parent; a card moved later leaves its shadow behind.
void Shadow(engine::Element* card) {
    engine::Element* parent = card->Parent();
    engine::Element* s = parent->AddChild(card->Name() + "_shadow");
    s->SetAnchorMin(card->AnchorMin());
    s->SetAnchorMax(card->AnchorMax());
    s->SetPivot(card->Pivot());
    // The near edge moves by 10 and the far edge by 14, so the shadow is also 4 units taller than
    // the card.
    s->SetOffsetMin(card->OffsetMin() + engine::Vec2{0, 10});
    s->SetOffsetMax(card->OffsetMax() + engine::Vec2{0, 14});
    Panel(s, style::kShadowPanel)->raycastTarget = false;
    // Taking the card's own index puts the shadow just before it among the siblings, so the card
    // is drawn over it.
    s->SetSiblingIndex(card->SiblingIndex());
}

engine::Text* Label(engine::Element* e, float size, engine::Color color, engine::TextAlign align) {
    auto* t = e->AddComponent<engine::Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->shrinkToFit = true;
    // Long text may shrink to 60% of its size and no further: 50 goes down to 30.
    t->minFontSize = size * 0.6f;
    return t;
}

engine::Text* KeyLabel(engine::Element* e, const std::string& key, float size, engine::Color color, engine::TextAlign align) {
    engine::Text* t = Label(e, size, color, align);
    e->AddComponent<localization::LocalizedText>()->key = key;
    return t;
}

engine::Image* Icon(engine::Element* e, const std::string& name, engine::Color tint) {
    auto* img = e->AddComponent<engine::Image>();
    img->sprite = engine::Resources().LoadSprite("ui/icon_" + name);
    // A picture that fails to load leaves the image clear instead of showing a solid tinted box.
    img->color = img->sprite ? tint : engine::kClear;
    img->preserveAspect = true;
    // Presses pass through the icon to the control it decorates.
    img->raycastTarget = false;
    return img;
}

engine::Color LookBackground(ButtonLook look) {
    switch (look) {
        case ButtonLook::Primary: return style::kBlue;
        case ButtonLook::Same: return style::kBlue;
        case ButtonLook::Different: return style::kOrange;
        case ButtonLook::Danger: return style::kDanger;
        case ButtonLook::Quiet: return style::kQuiet;
        case ButtonLook::Secondary: return style::kQuiet;
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new look is not handled.
    return style::kCard;
}

engine::Color LookText(ButtonLook look) {
    switch (look) {
        case ButtonLook::Primary:
        case ButtonLook::Same:
        case ButtonLook::Danger: return style::kOnDark;
        default: return style::kInk;
    }
}

engine::Button* LanguageButton(engine::Element* e, const char* name) {
    // The empty key stops MakeButton from adding a caption, so the "label" made here is the only
    // one. It has no localization key, so a language change does not replace the name.
    engine::Button* button = MakeButton(e, ButtonLook::Primary, "", "globe");
    engine::Element* text = Node(e, "label");
    text->Stretch(150, 0, 40, 0);
    engine::Text* t = Label(text, style::kHeading, style::kOnDark);
    t->text = name;
    t->bold = true;
    return button;
}

engine::Button* MakeButton(engine::Element* e, ButtonLook look, const std::string& key, const std::string& icon,
                           float textSize) {
    // "Different" has squarer corners than "Same": the two answers differ in shape, not only colour.
    float radius = look == ButtonLook::Same        ? style::kSameRadius
                   : look == ButtonLook::Different ? style::kDifferentRadius
                                                   : style::kRadius;
    engine::Image* bg = Panel(e, {LookBackground(look), radius});
    auto* button = e->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    engine::Color fg = LookText(look);
    float size = textSize > 0 ? textSize : style::kButtonText;
    // The icon grows with the text up to 120, reached at a text size of 80.
    float iconSize = std::min(size * 1.5f, 120.0f);
    float inset = 28.0f;
    if (!icon.empty()) {
        engine::Element* ic = Node(e, "icon");
        if (key.empty()) {
            ic->Place({0.5f, 0.5f}, {0, 0}, {iconSize, iconSize});
        } else {
            // Anchored to the middle of the left edge, so the icon keeps its place at any button
            // width. Text of 40 gives an icon of 60, spanning 28 to 88.
            ic->SetAnchorMin({0, 0.5f});
            ic->SetAnchorMax({0, 0.5f});
            ic->SetPivot({0, 0.5f});
            ic->SetOffsetMin({inset, -iconSize / 2});
            ic->SetOffsetMax({inset + iconSize, iconSize / 2});
        }
        Icon(ic, icon, fg);
    }
    if (!key.empty()) {
        engine::Element* label = Node(e, "label");
        // The caption starts 16 past the icon: 28 + 60 + 16 = 104 for text of 40. Without an icon
        // it is inset by 28 on both sides.
        label->Stretch(icon.empty() ? inset : inset + iconSize + 16, 8, inset, 8);
        engine::Text* caption = KeyLabel(label, key, size, fg);
        caption->bold = true;
        caption->wrap = false;  // one line, made smaller when it is long
    }
    return button;
}

// Finds the caption by the name MakeButton gives it; a button without one is left unchanged.
void LetCaptionWrap(engine::Element* button) {
    engine::Element* label = button->FindChild("label");
    if (auto* caption = label ? label->GetComponent<engine::Text>() : nullptr) caption->wrap = true;
}

engine::InputField* TextField(engine::Element* e, const std::string& placeholderKey, float textSize, float inset,
                              size_t characterLimit) {
    auto* field = e->AddComponent<engine::InputField>();
    field->characterLimit = characterLimit;
    engine::Element* text = Node(e, "text");
    text->Stretch(inset, 0, 32, 0);
    field->textComponent = Label(text, textSize, style::kInk, engine::TextAlign::Left);
    // Typed text keeps its size however long it gets, while the placeholder keeps the shrinking
    // that Label turns on.
    field->textComponent->shrinkToFit = false;
    engine::Element* placeholder = Node(e, "placeholder");
    placeholder->Stretch(inset, 0, 32, 0);
    field->placeholder = KeyLabel(placeholder, placeholderKey, style::kBody, style::kInkSoft, engine::TextAlign::Left);
    return field;
}

namespace {
// The size a popup's card is drawn for; it is made smaller where the screen is smaller.
class PopupCard : public engine::Component {
public:
    // The wanted size, never overwritten by Fit, so a card shrunk on a small screen grows back on
    // a larger one.
    engine::Vec2 size;
    void Fit(engine::Vec2 screen) {
        const float room = 2 * style::kMargin;
        // Width and height are limited separately, so the card's proportions may change.
        element()->Place({0.5f, 0.5f}, {0, 0}, {std::min(size.x, screen.x - room), std::min(size.y, screen.y - room)});
    }
};
}  // namespace

engine::Element* Popup(engine::Element* screen, const std::string& name, engine::Vec2 cardSize) {
    engine::Element* layer = Node(screen, name, false);
    layer->Stretch();
    Panel(layer, style::kVeilPanel);  // takes presses, so the screen below is not touched
    // A white pressed tint keeps the veil from changing colour when it is pressed.
    layer->AddComponent<engine::Button>()->pressedTint = engine::kWhite;
    engine::Element* card = Node(layer, kPopupCard);
    auto* fit = card->AddComponent<PopupCard>();
    fit->size = cardSize;
    card->Place({0.5f, 0.5f}, {0, 0}, cardSize);
    Panel(card, style::kCardPanel);
    OnOrientation(layer, [fit](bool, engine::Vec2 size) { fit->Fit(size); });
    return card;
}

void SetPopupCardSize(engine::Element* card, engine::Vec2 size) {
    auto* fit = card ? card->GetComponent<PopupCard>() : nullptr;
    if (!fit) return;
    // Stored before fitting, so later resizes start from the new size too.
    fit->size = size;
    if (engine::Element* layer = card->Parent()) fit->Fit(layer->Size());
}

void BackKey::OnFrame() {
    if (!action || !engine::InputState().GetKeyDown(engine::Key::Escape)) return;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // One press, one answer: a layer that closes on it uncovers the one below in the same frame.
    static const engine::Engine* answeredBy = nullptr;
    // Static, so every BackKey sees the same record. The engine is compared as well, because
    // another engine could reach the same frame number.
    static uint64_t answeredFrame = 0;
    if (answeredBy == engine && answeredFrame == engine->FrameCount()) return;
    engine::Element* hit = engine->HitTest(element()->WorldRect().Center());
    // The element answers only if the topmost hit at its centre is itself or one of its
    // descendants; no hit at all means no answer.
    if (hit != element() && !(hit && element()->IsAncestorOf(hit))) return;
    // Recorded before the action runs, since the action may uncover another layer whose BackKey
    // runs later in this frame. Nothing touches this object after the action.
    answeredBy = engine;
    answeredFrame = engine->FrameCount();
    action();
}

void OrientationLayout::Apply() {
    if (!apply) return;
    engine::Vec2 size = element()->Size();
    // Portrait means strictly taller than wide, so a square of 800 by 800 counts as landscape.
    // Showing, the first frame and resizing all lead here, so the callback must be fit to run
    // repeatedly.
    apply(size.y > size.x, size);
}

}  // namespace scenes
