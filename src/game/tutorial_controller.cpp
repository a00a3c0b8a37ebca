// Tutorial pages over the gameplay screen, each holding the game's clock while it is up.
#include "game/tutorial_controller.hpp"

#include "engine/element.hpp"

namespace game {

TutorialController::TutorialController() { OnMessage(kPauseGame_showScene, &TutorialController::PauseGame_showScene); }

void TutorialController::OnShow() {
    index_scene = 0;
    for (engine::Element* page : list_tutorialScene) engine::SetShown(page, false);
    PauseGame_showScene();
}

bool TutorialController::HasPage() const {
    return index_scene >= 0 && static_cast<size_t>(index_scene) < list_tutorialScene.size();
}

void TutorialController::PauseGame_showScene() {
    if (!HasPage()) return;
    engine::SetShown(list_tutorialScene[static_cast<size_t>(index_scene)], true);
    engine::SetShown(btn_back_game, false);
    engine::SetShown(bg_tutorial, true);
    hold_.Take();
    pauseExist = true;
}

void TutorialController::ResumeGame() {
    if (!HasPage()) return;
    engine::SetShown(list_tutorialScene[static_cast<size_t>(index_scene)], false);
    engine::SetShown(btn_back_game, true);
    engine::SetShown(bg_tutorial, false);
    hold_.Release();
    pauseExist = false;
    ++index_scene;
}

void TutorialController::OnHide() {
    if (!pauseExist) return;
    // The page stays as it is under the hidden overlay; showing the overlay again starts over.
    engine::SetShown(btn_back_game, true);
    hold_.Release();
    pauseExist = false;
}

}  // namespace game
