// A picture (or a plain tinted rectangle when it has none), with fill and a display opacity.
#pragma once

#include <memory>

#include "engine/component.hpp"
#include "engine/services.hpp"
#include "engine/watched_visual.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component, public WatchedVisual {
public:
    // Every field but raycastTarget is reported to the engine when it changes (see VisualField).
    VisualField<std::shared_ptr<const Sprite>> sprite{this};
    VisualField<Color> color{this, kWhite};  // tint, multiplied with the picture
    VisualField<ImageType> type{this, ImageType::Simple};
    VisualField<FillMethod> fillMethod{this, FillMethod::Horizontal};
    VisualField<int> fillOrigin{this, 0};  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top
    VisualField<float> fillAmount{this, 1.0f};
    VisualField<bool> preserveAspect{this, false};
    VisualField<float> sliceBorder{this, 0.0f};  // Sliced: pixels of the picture kept unscaled at each edge
    VisualField<float> sliceScale{this, 1.0f};   // Sliced: canvas units per picture pixel for the borders
    bool raycastTarget = true;
    // A tint set by the control that owns this image (pressed, disabled), applied on top.
    VisualField<Color> stateTint{this, kWhite};

    bool IsPointerTarget() const override { return raycastTarget; }

    // The opacity the picture is drawn with, multiplied with the tint's alpha.
    float DisplayOpacity() const;
    void SetDisplayOpacity(float alpha);
    // Moves the display opacity to `target` over `seconds` of scaled time (real time if asked).
    void CrossFadeDisplayOpacity(float target, float seconds, bool ignoreTimeScale = false);
    bool IsFading() const;

    // The colour the renderer uses: tint × state tint, with the display opacity in alpha.
    Color DrawColor() const;

    bool VisualShown() const override { return IsShown(); }
    bool VisualAnimating() const override { return IsFading(); }

private:
    float from_ = 1.0f;
    float to_ = 1.0f;
    double start_ = 0.0;
    float duration_ = 0.0f;
    bool realtime_ = false;
};

}  // namespace engine
