// Fades the image on the same element in or out on request; the face game drives it by message.
#pragma once

#include "engine/component.hpp"
#include "engine/image.hpp"

namespace shell {

class FadeIn_Out_UI : public engine::Component {
public:
    // The named messages this component takes.
    static constexpr engine::MessageName kFadeIn{"FadeIn"};
    static constexpr engine::MessageName kFadeOut{"FadeOut"};

    FadeIn_Out_UI();

    // From transparent to fully visible over `speed` seconds of scaled time.
    void FadeIn(float speed);
    // To transparent over `speed` seconds, then fully visible again 0.1 seconds later: the
    // picture is changed in that gap by whoever asked for the fade.
    void FadeOut(float speed);

    // A fade-out cut short by hiding the element ends as it would have: fully visible. The
    // display opacity follows the clock even while hidden, so without this a face hidden in
    // mid-fade would come back transparent.
    void OnHide() override;

private:
    engine::Routine FadeOutRoutine(float speed);
    // The image to fade, or null (after one log line) when it must be left alone.
    engine::Image* FadableImage();

    int fadeOutsRunning_ = 0;
};

}  // namespace shell
