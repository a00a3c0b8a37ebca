// A choice among texts: shows the chosen one, opens a list of all of them on a press.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/text.hpp"

namespace engine {

class Dropdown : public Component {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;  // shows the chosen option
    bool interactable = true;
    std::vector<std::function<void(int)>> onValueChanged;
    // Looks of the opened list.
    float itemHeight = 110.0f;
    float fontSize = 44.0f;
    Color listColor = kWhite;
    Color itemTextColor = kBlack;
    Color chosenColor = Color::Hex(0xDDEEFF);

    int Value() const { return value_; }
    // Chooses an entry (clamped to the options) and tells the handlers when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Puts the chosen option's text in the caption.
    void RefreshShownValue();
    void Open();
    void Close();
    bool IsOpen() const { return static_cast<bool>(list_); }
    Element* List() const { return list_.Get(); }

    void OnShow() override { RefreshShownValue(); }
    void OnFirstFrame() override { RefreshShownValue(); }
    void OnHide() override { Close(); }
    bool HandlesPointer() const override { return true; }
    bool IsSelectable() const override { return interactable; }
    void OnPointerClick(const PointerEvent&) override {
        if (interactable) IsOpen() ? Close() : Open();
    }

private:
    int value_ = 0;
    ElementHandle list_;  // the opened list; it goes with its screen
};

}  // namespace engine
