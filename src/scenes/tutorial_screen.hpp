// The tutorial overlay: the names its elements go by, and what its builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"

namespace game {
class TutorialController;
}

namespace scenes {

struct MainScreens;

namespace tutorial {
inline constexpr char kScreen[] = "canvas_tutorial";
inline constexpr char kBackdrop[] = "bg_tutorial";
// The page before the countdown, and the page at the first face to judge.
inline constexpr char kPage1[] = "page_1";
inline constexpr char kPage2[] = "page_2";
inline constexpr char kCard[] = "card";
inline constexpr char kResume[] = "btn_ResumeGame";

inline constexpr auto kPage1Path = JoinPath(kScreen, kPage1);
inline constexpr auto kPage2Path = JoinPath(kScreen, kPage2);
inline constexpr auto kResume1Path = JoinPath(kScreen, kPage1, kCard, kResume);
inline constexpr auto kResume2Path = JoinPath(kScreen, kPage2, kCard, kResume);
}  // namespace tutorial

struct TutorialScreen {
    engine::Element* screen = nullptr;
    game::TutorialController* controller = nullptr;
    engine::Element* backdrop = nullptr;
};

// Laid over the gameplay screen, hidden until a first run's first game.
TutorialScreen BuildTutorialScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
