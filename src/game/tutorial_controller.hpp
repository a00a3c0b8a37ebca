// The tutorial overlay: shows one page at a time and holds the game still while a page is up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/time_hold.hpp"

namespace game {

class TutorialController : public engine::Component {
public:
    // The named messages this component takes.
    static constexpr engine::MessageName kPauseGame_showScene{"PauseGame_showScene"};

    TutorialController();

    // --- set when the screen is built ---
    std::vector<engine::Element*> list_tutorialScene;  // the pages, in the order they are shown
    engine::Element* bg_tutorial = nullptr;            // the backdrop behind a page
    engine::Element* btn_back_game = nullptr;          // the gameplay screen's back control

    bool pauseExist = false;  // a page holds the game paused
    int32_t index_scene = 0;  // the current page

    // Shows the current page and holds the game's clock; nothing once the pages have run out.
    void PauseGame_showScene();
    // Dismisses the current page, lets the clock go and moves on to the next page.
    void ResumeGame();

    // Showing the overlay starts again at the first page.
    void OnShow() override;
    // Hidden with a page up, the overlay lets the clock go and gives the back control back.
    void OnHide() override;

private:
    bool HasPage() const;
    engine::TimeHold hold_;  // taken while a page is up
};

}  // namespace game
