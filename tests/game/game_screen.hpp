// A small gameplay screen for the face game's tests: the widgets GameLogit drives, a string
// table, sounds and a stage of pictures, all in the fixture's memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_source.hpp"
#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "game/game_logit.hpp"
#include "game/tutorial_controller.hpp"
#include "localization/localization_manager.hpp"

namespace gametest {

// The texts of the test string table.
inline const std::string kReady = "Ready";
inline const std::string kRound = "Round";
inline const std::string kCorrect = "Correct";
inline const std::string kIncorrect = "Wrong";

struct GameScreenOptions {
    int32_t stage = 1;
    int pictures = 3;  // faces in the stage's group
    int32_t rounds = 10;
    float speedFade = 0.3f;
    float percent = 0.5f;
    bool localization = true;  // register a localization manager with the test table
};

class GameScreen {
public:
    GameScreen(engine::testing::Fixture& f, GameScreenOptions options = {});

    // "StartGame" with the stage, as the navigation controller sends it.
    void Start() { engine::SendMessage(screen, game::GameLogit::kStartGame, options.stage); }
    // The screen's first frame, then "StartGame": the countdown begins.
    void FrameThenStart() {
        f.Frame(0.05f);
        Start();
    }
    // ... and the countdown run out: the first face is up.
    void RunToFirstFace() {
        FrameThenStart();
        f.Advance(6.0f, 0.05f);
    }
    // One frame of `dt` with keys down in it.
    void FrameWithKeys(std::initializer_list<engine::Key> keys, float dt = 0.05f);
    // The names of the stage's pictures in the order the game loads them.
    std::vector<std::string> FaceNames() const;
    // Whether the face on screen is the one the next answer compares against.
    bool FaceIsSame() const { return game->randInit_face == game->randSecond_face; }
    // Names of the sounds played so far.
    std::vector<std::string> SoundsPlayed() const;

    engine::testing::Fixture& f;
    GameScreenOptions options;
    localization::LocalizationManager* manager = nullptr;
    engine::Element* screen = nullptr;
    game::GameLogit* game = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::Element* groupGame = nullptr;
    engine::Element* groupResult = nullptr;
    engine::Element* bgTutorial = nullptr;
    engine::Element* popup = nullptr;
    engine::Image* face = nullptr;
    engine::Button* btnSame = nullptr;
    engine::Button* btnDifferent = nullptr;
    engine::Text* timeCount = nullptr;
    engine::Text* imgCount = nullptr;
    engine::Text* resultCorrect = nullptr;
    engine::Text* resultIncorrect = nullptr;
};

// A tutorial overlay screen with `pages` pages, a backdrop and the gameplay's back control.
struct TutorialScreen {
    TutorialScreen(engine::testing::Fixture& f, int pages, bool shown);
    engine::Element* screen = nullptr;
    game::TutorialController* tutorial = nullptr;
    std::vector<engine::Element*> pages;
    engine::Element* backdrop = nullptr;
    engine::Element* backButton = nullptr;
};

}  // namespace gametest
