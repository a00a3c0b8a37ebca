// A short mark on the answer button just used: a check for a right answer, a cross for a wrong
// one, so that a player who cannot hear the sound still sees how the answer went.
#pragma once

#include <memory>

#include "engine/component.hpp"
#include "engine/image.hpp"

namespace game {

class AnswerMark : public engine::Component {
public:
    // --- set when the screen is built ---
    engine::Element* mark_same = nullptr;       // on the "same" button, hidden
    engine::Element* mark_different = nullptr;  // on the "different" button, hidden
    engine::Image* img_markSame = nullptr;      // the picture of each mark
    engine::Image* img_markDifferent = nullptr;
    std::shared_ptr<const engine::Sprite> sprite_right;
    std::shared_ptr<const engine::Sprite> sprite_wrong;
    engine::Color color_right = engine::kWhite;
    engine::Color color_wrong = engine::kWhite;
    float time_shown = 0.4f;  // scaled seconds: inside the lock between two faces

    // Marks the button of `answer` (true: "same") as right or wrong, for `time_shown`.
    void ShowMark(bool answer, bool right);
    // Takes any mark away at once (a new game, a reset).
    void Clear();

private:
    engine::Routine WaitToHide(engine::Element* mark);
    engine::RoutineHandle hide_;
};

}  // namespace game
