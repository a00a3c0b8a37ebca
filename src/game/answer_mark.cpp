// The answer's mark: shown on the answered button, gone again before the next face opens.
#include "game/answer_mark.hpp"

#include "engine/element.hpp"

namespace game {

void AnswerMark::ShowMark(bool answer, bool right) {
    Clear();
    engine::Element* mark = answer ? mark_same : mark_different;
    engine::Image* picture = answer ? img_markSame : img_markDifferent;
    if (!mark) return;
    if (picture) {
        picture->sprite = right ? sprite_right : sprite_wrong;
        picture->color = right ? color_right : color_wrong;
    }
    mark->SetActive(true);
    // A routine needs a shown owner; a mark made while the play area is hidden stays until Clear.
    if (element() && element()->IsShown()) hide_ = StartRoutine(WaitToHide(mark));
}

void AnswerMark::Clear() {
    StopRoutine(hide_);
    engine::SetShown(mark_same, false);
    engine::SetShown(mark_different, false);
}

engine::Routine AnswerMark::WaitToHide(engine::Element* mark) {
    co_await engine::WaitSeconds(time_shown);
    mark->SetActive(false);
}

}  // namespace game
