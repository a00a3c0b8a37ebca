// Display-opacity fades of one image widget in scaled time.
#include "shell/effects/fade_in_out_ui.hpp"

#include "engine/element.hpp"

namespace shell {

FadeIn_Out_UI::FadeIn_Out_UI() {
    OnMessage(kFadeIn, &FadeIn_Out_UI::FadeIn);
    OnMessage(kFadeOut, &FadeIn_Out_UI::FadeOut);
}

engine::Image* FadeIn_Out_UI::FadableImage() {
    engine::Image* image = GetComponent<engine::Image>();
    // A tint that is itself see-through belongs to some other effect: leave it be.
    if (!image || image->color->a != 1.0f) {
        Log("no");
        return nullptr;
    }
    return image;
}

void FadeIn_Out_UI::FadeIn(float speed) {
    engine::Image* image = FadableImage();
    if (!image) return;
    image->SetDisplayOpacity(0.0f);
    image->CrossFadeDisplayOpacity(1.0f, speed);
}

void FadeIn_Out_UI::FadeOut(float speed) {
    engine::Image* image = FadableImage();
    if (!image) return;
    image->SetDisplayOpacity(1.0f);
    StartRoutine(FadeOutRoutine(speed));
}

engine::Routine FadeIn_Out_UI::FadeOutRoutine(float speed) {
    ++fadeOutsRunning_;
    if (auto* image = GetComponent<engine::Image>()) image->CrossFadeDisplayOpacity(0.0f, speed);
    co_await engine::WaitSeconds(speed + 0.1f);
    if (auto* image = GetComponent<engine::Image>()) image->SetDisplayOpacity(1.0f);
    --fadeOutsRunning_;
}

void FadeIn_Out_UI::OnHide() {
    // Hiding ends the fade-out routines before they restore the opacity.
    if (fadeOutsRunning_ == 0) return;
    fadeOutsRunning_ = 0;
    if (auto* image = GetComponent<engine::Image>()) image->SetDisplayOpacity(1.0f);
}

}  // namespace shell
