// Dots that appear one by one; the missing ones are drawn white so the text keeps its length.
#include "shell/effects/animate_dot_text.hpp"

#include "engine/text.hpp"

namespace shell {

namespace {
constexpr const char* kHiddenDot = "<color=white>.</color>";

// Three dots of which the first `shown` are plain and the rest white.
std::string DotsOf(int shown) {
    std::string dots;
    for (int k = 0; k < 3; ++k) dots += k < shown ? "." : kHiddenDot;
    return dots;
}
}  // namespace

void AnimateDotText::OnShow() { StartRoutine(Dots()); }

void AnimateDotText::OnHide() { StopAllRoutines(); }

engine::Routine AnimateDotText::Dots() {
    for (;;) {
        if (auto* label = GetComponent<engine::Text>()) label->text = describeText + DotsOf(0);
        co_await engine::WaitSeconds(1.0f);
        for (int i = 0; i <= 2; ++i) {
            if (auto* label = GetComponent<engine::Text>()) label->text = describeText + DotsOf(i + 1);
            co_await engine::WaitSeconds(1.0f);
        }
    }
}

}  // namespace shell
