// A pressable control: click handlers, an enabled state, and a tint on its picture while pressed.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/image.hpp"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Image* targetGraphic = nullptr;  // defaults to the Image on the same element
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // Runs the click handlers as a press would (when interactable).
    void Click();
    bool IsPressed() const { return pressed_; }

    void OnCreate() override;
    void OnHide() override;
    void OnFrame() override;
    bool HandlesPointer() const override { return true; }
    bool IsSelectable() const override { return interactable; }
    void OnPointerDown(const PointerEvent&) override { pressed_ = interactable; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
    void OnPointerClick(const PointerEvent&) override { Click(); }

private:
    void UpdateTint();
    bool pressed_ = false;
};

}  // namespace engine
