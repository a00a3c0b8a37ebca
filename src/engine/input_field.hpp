// A one-line text field: focus by press, typed text (any script), a limit in characters.

#pragma once

#include <functional>

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/text.hpp"

namespace engine {

class InputField : public Component {
public:
    std::string text;
    size_t characterLimit = 0;  // in Unicode characters, not bytes; 0 for no limit
    bool interactable = true;
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    // Replaces the text (cut to the limit) and tells the handlers when it changed.
    void SetText(std::string value);
    void Focus();
    bool IsFocused() const;

    // Called by the engine with typed text and editing keys while focused.
    void InsertText(const std::string& utf8);
    // Pasted text: inserted like typed text, as much of it as the limit leaves room for.
    void Paste(const std::string& utf8);
    void HandleKey(Key key);
    void OnFocusChanged(bool focused);

    void OnHide() override;
    void OnFrame() override;
    bool HandlesPointer() const override { return true; }
    bool IsSelectable() const override { return interactable; }
    void OnPointerClick(const PointerEvent&) override { Focus(); }

    // Counting and cutting UTF-8 by characters.
    static size_t CountCharacters(std::string_view utf8);
    static std::string TruncateCharacters(std::string_view utf8, size_t limit);
    // The text without control characters (C0, DEL and C1): a name is one plain line.
    static std::string WithoutControlCharacters(std::string_view utf8);

private:
    void Show();
};

}  // namespace engine
