// The gameplay screen: the names its elements go by, and what its builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"
#include "scenes/ui.hpp"

namespace game {
class GameLogit;
class LeaveGameQuestion;
}

namespace scenes {

struct MainScreens;

namespace game_play {
inline constexpr char kScreen[] = "canvas_gamePlay";
inline constexpr char kBack[] = "btn_back_game";
inline constexpr char kResult[] = "group_result";
inline constexpr char kResultCard[] = "card_result";
inline constexpr char kResultToMenu[] = "btn_MoveToNextStage_canvas_mainMenu";
inline constexpr char kMissingStage[] = "popup_missingStage";
inline constexpr char kMissingStageOk[] = "btn_DisableElement_popup_missingStage";
inline constexpr char kLeaveGame[] = "popup_leaveGame";

inline constexpr auto kBackPath = JoinPath(kScreen, kBack);
inline constexpr auto kResultPath = JoinPath(kScreen, kResult);
inline constexpr auto kResultToMenuPath = JoinPath(kScreen, kResult, kResultCard, kResultToMenu);
inline constexpr auto kMissingStageOkPath = JoinPath(kScreen, kMissingStage, kPopupCard, kMissingStageOk);
inline constexpr auto kLeaveGamePath = JoinPath(kScreen, kLeaveGame);
}  // namespace game_play

struct GamePlayScreen {
    engine::Element* screen = nullptr;
    game::GameLogit* game = nullptr;
    engine::Element* back = nullptr;                   // asks before a game under way is left
    game::LeaveGameQuestion* leaveQuestion = nullptr;  // that question
    engine::Element* resultToMenu = nullptr;           // the result's way back to the menu
    engine::Element* missingStageOk = nullptr;         // the stage's pictures are missing
};

GamePlayScreen BuildGamePlayScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
