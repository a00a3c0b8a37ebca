// The test gameplay and tutorial screens.
#include "game_screen.hpp"

#include "engine/services.hpp"
#include "shell/effects/fade_in_out_ui.hpp"

namespace gametest {

namespace {
// The first four values must match the constants in the header and the texts the tests spell out.
// "Wrong" differs from its key's ending, so a label that shows it must have got it from the table.
const char* kTable = R"({"language": "english", "items": [
  {"key": "game1_gamePlay_ready", "value": "Ready"},
  {"key": "game1_gamePlay_round", "value": "Round"},
  {"key": "game1_gamePlay_correct", "value": "Correct"},
  {"key": "game1_gamePlay_incorrect", "value": "Wrong"},
  {"key": "game1_result_spotted", "value": "You spotted {0} of {1} repeated faces"},
  {"key": "game1_result_newFaces", "value": "{0} of {1} new faces"},
  {"key": "game1_result_usualTime", "value": "usual answer time {0} s"},
  {"key": "game1_result_btn_nextStage", "value": "Try stage {0}"},
  {"key": "game1_result_btn_easierStage", "value": "Easier: stage {0}"}]})";

engine::Text* AddLabel(engine::Element* parent, const std::string& name) {
    return parent->AddChild(name)->AddComponent<engine::Text>();
}
}  // namespace

GameScreen::GameScreen(engine::testing::Fixture& fixture, GameScreenOptions o) : f(fixture), options(o) {
    // Stage 1 with three pictures gives "Game images/group1/face_1_0" to "face_1_2". The game
    // looks for a stage's pictures under this folder, so the pattern must stay in step with it.
    std::string group = "Game images/group" + std::to_string(o.stage) + "/";
    for (int i = 0; i < o.pictures; ++i)
        f.Resources().AddSprite(group + "face_" + std::to_string(o.stage) + "_" + std::to_string(i));
    // Tests rely on these lengths: the countdown sound starts at 1 s and must still play at 3 s,
    // and both claps must outlast the 1 s wait before a restart.
    f.Resources().AddAudio("sounds/countdown", 5.0f);
    f.Resources().AddAudio("sounds/correct", 0.5f);
    f.Resources().AddAudio("sounds/smallClap", 2.0f);
    f.Resources().AddAudio("sounds/bigClap", 3.0f);
    // Without the manager the game falls back to "Text not found", and the manager pointer stays
    // null.
    if (o.localization) {
        f.Resources().AddText("localizedText_en", kTable);
        manager = f.Root().AddChild("localization")->AddComponent<localization::LocalizationManager>();
        // Runs the manager's pending attach steps before it is asked to load the table.
        engine::FlushAttachSteps();
        manager->LoadLocalizedText("english");
    }

    // Built hidden and shown only at the end, so the game is not active before its widgets are
    // assigned.
    screen = f.AddScreen("gamePlay", false);
    audio = screen->AddComponent<engine::AudioSource>();
    game = screen->AddComponent<game::GameLogit>();
    groupGame = screen->AddChild("group_game");
    engine::Element* faceElement = groupGame->AddChild("img_face");
    face = faceElement->AddComponent<engine::Image>();
    // The game is given no pointer to this component; it sits on the same element as the image
    // that the game does get.
    faceElement->AddComponent<shell::FadeIn_Out_UI>();
    btnSame = groupGame->AddChild("btn_same")->AddComponent<engine::Button>();
    btnDifferent = groupGame->AddChild("btn_different")->AddComponent<engine::Button>();
    timeCount = AddLabel(groupGame, "label_timeCount");
    imgCount = AddLabel(groupGame, "label_imgCount");
    groupResult = screen->AddChild("group_result");
    resultCorrect = AddLabel(groupResult, "label_resultCorrect");
    resultIncorrect = AddLabel(groupResult, "label_resultIncorrect");
    bgTutorial = screen->AddChild("bg_tutorial");
    popup = screen->AddChild("popup_missingStage", false);

    game->group_game = groupGame;
    game->group_result = groupResult;
    game->bg_tutorial = bgTutorial;
    game->img_face = face;
    game->btn_correct = btnSame;
    game->btn_incorrect = btnDifferent;
    game->label_timeCount = timeCount;
    game->label_imgCount = imgCount;
    game->count_roundLimit = o.rounds;
    game->speedFade = o.speedFade;
    game->label_resultCorrect = resultCorrect;
    game->label_resultIncorrect = resultIncorrect;
    game->sound_countdown = f.Resources().LoadAudio("sounds/countdown");
    game->sound_correct = f.Resources().LoadAudio("sounds/correct");
    game->sound_smallClap = f.Resources().LoadAudio("sounds/smallClap");
    game->sound_bigClap = f.Resources().LoadAudio("sounds/bigClap");
    game->percent_reRandom = o.percent;
    game->popup_missingStage = popup;
    // The listeners capture this local pointer instead of the GameScreen, so they depend only on
    // the game component staying alive.
    game::GameLogit* g = game;
    btnSame->AddListener([g] { g->ClickToCheckCorrectFace(true); });
    btnDifferent->AddListener([g] { g->ClickToCheckCorrectFace(false); });
    screen->SetActive(true);
}

// All keys go down before the frame, so the game sees them together. They are released after it,
// so the same key can be pressed anew in the next call.
void GameScreen::FrameWithKeys(std::initializer_list<engine::Key> keys, float dt) {
    engine::Input& input = f.GetEngine().GetInput();
    for (engine::Key k : keys) input.PushKeyDown(k);
    f.Frame(dt);
    for (engine::Key k : keys) input.PushKeyUp(k);
}

// The position in the list is the face number, so randInit_face can index it. The names come from
// the game's own list, which is filled when a stage is loaded.
std::vector<std::string> GameScreen::FaceNames() const {
    std::vector<std::string> names;
    for (const auto& s : game->sprites_face) names.push_back(s->name);
    return names;
}

// In the order the sounds were started, so the last entry is the latest.
std::vector<std::string> GameScreen::SoundsPlayed() const {
    std::vector<std::string> names;
    for (const auto& p : f.Audio().played) names.push_back(p.clip);
    return names;
}

TutorialScreen::TutorialScreen(engine::testing::Fixture& f, int count, bool shown) {
    screen = f.AddScreen("tutorial", false);
    tutorial = screen->AddComponent<game::TutorialController>();
    backdrop = screen->AddChild("bg_tutorial", false);
    for (int i = 0; i < count; ++i) pages.push_back(screen->AddChild("page_" + std::to_string(i)));
    // A child of the root and not of the overlay, so hiding the overlay does not hide it.
    backButton = f.Root().AddChild("btn_back_game");
    tutorial->list_tutorialScene = pages;
    tutorial->bg_tutorial = backdrop;
    tutorial->btn_back_game = backButton;
    // Set last, when the pages and the backdrop are in place. A test that passes false can show
    // the overlay later itself.
    screen->SetActive(shown);
}

}  // namespace gametest
