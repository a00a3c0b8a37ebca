// Text editing at the end of the field; the caret blinks in real time.
#include "engine/input_field.hpp"

#include <cmath>

#include "engine/engine.hpp"

namespace engine {

// Edits a string of UTF-8 and keeps cuts on character boundaries by looking for bytes that are not
// of the form 10xxxxxx. Typed and pasted text passes through InsertText, which strips control
// characters, then SetText, which applies the limit and calls the handlers. Focus is held by the
// engine, not here, so IsFocused asks it each time. OnFrame copies the text and caret state to the
// display component.
size_t InputField::CountCharacters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string InputField::TruncateCharacters(std::string_view s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts just before the character that would exceed the limit: "aéb" with limit 2 stops
            // at byte 3 and keeps "aé".
            if (n == limit) return std::string(s.substr(0, i));
            ++n;
        }
    }
    return std::string(s);
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value = TruncateCharacters(value, characterLimit);
    if (value == text) return;
    text = std::move(value);
    // Iterates over a copy, so a handler may add or remove handlers without breaking the loop.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(text);
}

void InputField::Focus() {
    if (!interactable) return;
    if (Engine* e = Engine::Current()) e->SetFocusedField(this);
}

bool InputField::IsFocused() const { return Engine::Current() && Engine::Current()->FocusedField() == this; }

std::string InputField::WithoutControlCharacters(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

void InputField::InsertText(const std::string& utf8) {
    std::string clean = WithoutControlCharacters(utf8);
    if (clean.empty()) return;
    // `text` is public and may already exceed the limit; returning here leaves it alone, where
    // SetText would cut it.
    if (characterLimit > 0 && CountCharacters(text) >= characterLimit) return;
    SetText(text + clean);  // cut to the limit there
}

void InputField::Paste(const std::string& utf8) { InsertText(utf8); }

void InputField::HandleKey(Key key) {
    if (key == Key::Backspace && !text.empty()) {
        // Steps back over continuation bytes to just after the lead byte, which the next cut drops
        // too: "aé" is 3 bytes, i stops at 2, and 1 byte remains.
        size_t i = text.size();
        while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
        SetText(text.substr(0, i > 0 ? i - 1 : 0));
    } else if (key == Key::Return || key == Key::Escape) {
        if (Engine* e = Engine::Current()) e->SetFocusedField(nullptr);
    }
}

void InputField::OnFocusChanged(bool focused) {
    // Losing focus is what ends an edit. Return and Escape both merely release focus, so Escape
    // does not restore the earlier text.
    if (focused) return;
    auto handlers = onEndEdit;
    for (auto& h : handlers)
        if (h) h(text);
}

void InputField::OnHide() {
    if (IsFocused()) Engine::Current()->SetFocusedField(nullptr);
}

void InputField::OnFrame() { Show(); }

void InputField::Show() {
    // The caret shows for the first 0.55 of each second. At phase 0.2 the next frame is requested
    // in 0.35 seconds, at phase 0.8 in 0.2.
    double phase = std::fmod(UnscaledTimeNow(), 1.0);
    bool caret = IsFocused() && phase < 0.55;
    // The host sleeps between frames: wake it when the caret blinks next.
    if (IsFocused()) Engine::RequestFrameIn(phase < 0.55 ? 0.55 - phase : 1.0 - phase);
    if (textComponent) {
        textComponent->text = text;
        textComponent->caret = caret;
    }
    if (placeholder && placeholder->element()) placeholder->element()->SetActive(text.empty() && !IsFocused());
}

}  // namespace engine
