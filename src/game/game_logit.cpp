// The road of one game: reset, countdown, answers, face changes, result and record.
#include "game/game_logit.hpp"

#include <utility>

#include "culture/date_time.hpp"
#include "culture/number_format.hpp"
#include "engine/element.hpp"
#include "engine/input.hpp"
#include "game/answer_mark.hpp"
#include "game/result_insight.hpp"
#include "game/tutorial_controller.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_records.hpp"
#include "shell/effects/fade_in_out_ui.hpp"

namespace game {

namespace {

// Runs a memory game in which the player says whether the face shown equals the one before it.
// StartGame loads the stage's pictures, draws the face sequence and starts AwakeButton, whose
// countdown ends by opening answers. ClickToCheckCorrectFace stores each accepted answer under
// count_roundNow, makes the judged face the next reference, and starts WaitChangeImage or, on the
// last round, calls EndGame, which shows the result and saves the record. count_roundNow indexes
// both the sequence and the per-round arrays. StartGame leaves the previous counts alone, so
// ResetGame has to come before a replay.
void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}


// "Correct: " with one space more below 10, so one- and two-digit counts line up.
std::string ResultLine(const std::string& label, int32_t count) {
    return label + ": " + (count < 10 ? " " : "") + std::to_string(count);
}

}  // namespace

GameLogit::GameLogit() {
    // Registered at construction: "StartGame" may arrive before the first frame.
    OnMessage(kStartGame, &GameLogit::StartGame);
    OnMessage(kClickToCheckCorrectFace, &GameLogit::ClickToCheckCorrectFace);
    OnMessage(kClickToRestartGame, &GameLogit::ClickToRestartGame);
}

void GameLogit::OnFirstFrame() {
    soundTmp = GetComponent<engine::AudioSource>();
    Reset();
}

void GameLogit::Reset() {
    engine::SetShown(group_game, true);
    engine::SetShown(group_result, false);
    ShowButtons(false);
    playExist = false;
    count_roundNow = 0;
    count_correct = 0;
    count_incorrect = 0;
    // While this is -1, OnFrame keeps the answer clock still; AwakeButton sets the first real
    // index.
    randSecond_face = -1;
    timeNow = 0.0f;
    // New arrays every game: the last game's arrays went to its record.
    auto rounds = static_cast<size_t>(RoundLimit());
    // One slot per round, sized here only, so a round that is never answered keeps 0, false and an
    // empty name.
    timeSpent = std::vector<float>(rounds, 0.0f);
    correctAnswer = std::vector<bool>(rounds, false);
    imgUsed = std::vector<std::string>(rounds);
    if (answerMark) answerMark->Clear();
}

void GameLogit::ResetGame() {
    Reset();
    if (element() && element()->IsShown()) StartRoutine(fadeSound());
    // A countdown left running would open the answers on a game that was just reset.
    StopRoutine(countdown_);
}

void GameLogit::StartGame(int32_t stage) {
    // Games the save file could not take yet are written again as a new one begins.
    profiles::DataController::RetryUnsaved();
    std::string path = std::string(kStagePath) + std::to_string(stage);
    auto pictures = engine::Resources().LoadAllSprites(path);
    if (pictures.empty()) {
        // Without a reference face there is no game: the screen says so and nothing moves.
        Log("Stage " + std::to_string(stage) + " has no pictures under " + path);
        // Leaves before any game state is touched, so indexStage and sprites_face still belong to
        // the stage played before.
        engine::SetShown(popup_missingStage, true);
        return;
    }
    if (count_roundLimit < 1) Log("count_roundLimit is " + std::to_string(count_roundLimit) + "; a game has 1 round");

    clickable = true;
    engine::SetShown(bg_tutorial, false);
    indexStage = stage;
    sprites_face = std::move(pictures);
    // This reference face is drawn apart from the sequence; the first answer compares entry 0 of
    // list_randomFace with it. sprites_face must be filled before this and before RandomFaceAll,
    // since both draw from its size.
    randInit_face = RandomFace();
    // Kept by name because randInit_face moves on with the first answer.
    countdownFace_ = sprites_face[static_cast<size_t>(randInit_face)]->name;
    RandomFaceAll();
    ShowFace(randInit_face);
    SetText(label_imgCount, localization::LocalizationManager::LocalizedValue("game1_gamePlay_ready"));
    // The first face is one to remember: there is no face before it to compare with.
    SetText(label_question, localization::LocalizationManager::LocalizedValue("game1_gamePlay_remember"));
    // The handle lets ResetGame stop the countdown and InProgress report it as part of the game.
    countdown_ = StartRoutine(AwakeButton(5.0f));
}

// Multiplying out avoids rounding: of 7 rounds, 3 right gives 6 < 7 and kind 0, 5 right gives 25 <
// 28 and kind 1, 6 right gives 30 and kind 2. A round count below 1 is taken as 1.
int GameLogit::ResultKind(int32_t correct, int32_t rounds) {
    if (rounds < 1) rounds = 1;
    // In whole numbers: 5 of 10 is half, 8 of 10 four in five.
    if (2 * correct < rounds) return 0;
    if (5 * correct < 4 * rounds) return 1;
    return 2;
}

void GameLogit::StartGameWithSameStage() { StartGame(indexStage); }

void GameLogit::ClickToRestartGame() {
    if (!group_result || !group_result->IsShown()) return;
    // This also hides the result area, so a second request is ignored until the next result is
    // shown.
    ResetGame();
    StartGameWithSameStage();
}

// The result is used directly as an index, so sprites_face must not be empty; StartGame returns
// early in that case.
int32_t GameLogit::RandomFace() { return engine::Random().Range(0, static_cast<int32_t>(sprites_face.size())); }

void GameLogit::RandomFaceAll() {
    list_randomFace = DrawFaceSequence(engine::Random(), static_cast<int32_t>(sprites_face.size()), RoundLimit(),
                                       percent_reRandom);
}

std::vector<int32_t> GameLogit::DrawFaceSequence(engine::RandomService& random, int32_t faceCount, int32_t rounds,
                                                 float percent) {
    // A negative count would turn into a huge size in the cast, so it gives an empty sequence
    // instead.
    std::vector<int32_t> faces(static_cast<size_t>(rounds < 0 ? 0 : rounds));
    float threshold = percent;
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i] = random.Range(0, faceCount);
        float v = random.Value();
        // The threshold has already dropped once at entry 0: with percent 0.5, entry 1 is forced
        // at 0.4, entry 2 at 0.3, and so on. The repeat is reached by drawing again until it
        // matches, which uses up random numbers; copying the previous entry instead would change
        // the later faces for the same seed.
        if (i > 0 && v <= threshold && faceCount > 0) {
            while (faces[i] != faces[i - 1]) faces[i] = random.Range(0, faceCount);
        }
        threshold -= 0.1f;
    }
    return faces;
}

void GameLogit::InstantiateSound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!soundTmp) return;
    // fadeSound leaves the source almost or fully silent, so full volume is restored before each
    // new sound.
    soundTmp->volume = 1.0f;
    soundTmp->PlayOneShot(clip);
}

engine::Routine GameLogit::AwakeButton(float timeAwake) {
    int32_t count = 5;
    SetText(label_timeCount, std::to_string(count));
    co_await engine::WaitSeconds(1.0f);
    InstantiateSound(sound_countdown);
    // With timeAwake 5 this ticks for i = 0 to 4 and takes the label from 5 to 0. With the second
    // waited before the loop, answers open after about six seconds.
    for (int32_t i = 0; timeAwake > static_cast<float>(i); ++i) {
        co_await engine::WaitSeconds(1.0f);
        --count;
        SetText(label_timeCount, std::to_string(count));
    }
    ShowButtons(true);
    playExist = true;
    SendToFace(shell::FadeIn_Out_UI::kFadeIn);
    if (!list_randomFace.empty()) {
        randSecond_face = list_randomFace[0];
        // randSecond_face has to be set first, because NoteFaceUsed takes the name from it.
        ShowFace(randSecond_face);
        NoteFaceUsed(0);
    }
    SetText(label_imgCount, RoundLabel());
    SetText(label_question, localization::LocalizationManager::LocalizedValue("game1_gamePlay_question"));
    if (canvas_tutorial && canvas_tutorial->IsShown()) StartRoutine(WaitToShowTutorial());
}

void GameLogit::OnFrame() {
    // The answer time starts with the first comparison face and stands still while a face change
    // holds clickable false, so the fade is not counted against the player.
    if (randSecond_face != -1 && clickable) {
        timeNow += engine::DeltaTime();
        SetText(label_timeCount, culture::FormatNumber(timeNow, "F2"));
    }
    // The keys are not passed on while the ready text is up (the countdown).
    if (label_imgCount && label_imgCount->text == localization::LocalizationManager::LocalizedValue("game1_gamePlay_ready"))
        return;
    engine::Input& input = engine::InputState();
    // If both keys go down in the same frame, A wins and only one answer is given.
    if (input.GetKeyDown(engine::Key::A))
        ClickToCheckCorrectFace(true);
    else if (input.GetKeyDown(engine::Key::S))
        ClickToCheckCorrectFace(false);
}

void GameLogit::ClickToCheckCorrectFace(bool correct) {
    // Three separate locks: a running face change, a game whose answers are not open, and a hold
    // set from outside.
    if (!clickable || !playExist || flag_answersHeld) return;
    const int32_t limit = RoundLimit();
    if (count_roundNow < limit) {
        auto round = static_cast<size_t>(count_roundNow);
        if (round < timeSpent.size()) timeSpent[round] = timeNow;
        bool same = randInit_face == randSecond_face;
        bool right = correct == same;
        if (round < correctAnswer.size()) correctAnswer[round] = right;
        if (answerMark) answerMark->ShowMark(correct, right);
        if (right) {
            InstantiateSound(sound_correct);
            ++count_correct;
        } else {
            ++count_incorrect;
        }
        // Must follow the comparison above and come before EndGame: the face just judged is the
        // next reference, and on the last round it is the one SaveRecord names.
        randInit_face = randSecond_face;
        SendToFace(shell::FadeIn_Out_UI::kFadeOut);
        if (count_roundNow < limit - 1) StartRoutine(WaitChangeImage(speedFade));
        timeNow = 0.0f;
    }
    // With a limit of 10, the answer given at count 9 ends the game. With a limit of 1, the first
    // answer does, and no face change is started.
    if (count_roundNow == limit - 1) EndGame();
    ++count_roundNow;
}

void GameLogit::EndGame() {
    Log("End Game");
    playExist = false;
    engine::SetShown(group_game, false);
    engine::SetShown(group_result, true);
    InstantiateSound(count_correct < 6 ? sound_smallClap : sound_bigClap);
    if (img_result) {
        const int kind = ResultKind(count_correct, RoundLimit());
        img_result->sprite = sprites_result[kind];
        // Without a sprite for this kind, the image gets the clear colour instead of the kind's
        // tint.
        img_result->color = img_result->sprite ? colors_result[kind] : engine::kClear;
    }
    SetText(label_resultCorrect,
            ResultLine(localization::LocalizationManager::LocalizedValue("game1_gamePlay_correct"), count_correct));
    SetText(label_resultIncorrect,
            ResultLine(localization::LocalizationManager::LocalizedValue("game1_gamePlay_incorrect"), count_incorrect));
    SaveRecord();
}

// Swaps the face after timeAwake, which the caller sets to the length of the fade, then keeps
// answers locked for 0.15 seconds more.
engine::Routine GameLogit::WaitChangeImage(float timeAwake) {
    clickable = false;
    co_await engine::WaitSeconds(timeAwake);
    // The answer has meanwhile moved count_roundNow on to the new round.
    if (count_roundNow >= 0 && static_cast<size_t>(count_roundNow) < list_randomFace.size()) {
        randSecond_face = list_randomFace[static_cast<size_t>(count_roundNow)];
        ShowFace(randSecond_face);
        NoteFaceUsed(count_roundNow);
    }
    SetText(label_imgCount, RoundLabel());
    co_await engine::WaitSeconds(0.15f);
    clickable = true;
}

void GameLogit::SaveRecord() {
    std::string face;
    if (randInit_face >= 0 && static_cast<size_t>(randInit_face) < sprites_face.size())
        face = sprites_face[static_cast<size_t>(randInit_face)]->name;
    profiles::PlayerRecords record(culture::FormatDateTime(culture::LocalNow()), face, count_correct, count_incorrect,
                                   timeSpent, correctAnswer, imgUsed);
    // The copy has to be taken before the record is moved into the store on the next line.
    lastRecord_ = record;
    profiles::DataController::SaveRecordOfCurrentUser(std::move(record));
    // The result screen's plain words read the record now that the store holds it.
    if (group_result) engine::SendMessage(group_result, ResultInsight::kShowResultInsight);
}

engine::Routine GameLogit::WaitToShowTutorial() {
    co_await engine::WaitSeconds(0.5f);
    engine::SendMessage(canvas_tutorial, TutorialController::kPauseGame_showScene);
}

engine::Routine GameLogit::fadeSound() {
    if (!soundTmp || !soundTmp->IsPlaying()) co_return;
    Log("fadeSound");
    // At 60 frames a second each step takes off about 0.033. A frame of 0.6 seconds would give
    // -0.2 from full volume, hence the floor at 0.
    while (soundTmp->volume > 0.01f) {
        // Twice the frame time per frame: a full-volume sound is gone in about half a second.
        float lowered = soundTmp->volume - 2.0f * engine::DeltaTime();
        soundTmp->volume = lowered > 0.0f ? lowered : 0.0f;
        co_await engine::NextFrame();
    }
}

// An index outside the list leaves the picture already showing.
void GameLogit::ShowFace(int32_t index) {
    if (!img_face || index < 0 || static_cast<size_t>(index) >= sprites_face.size()) return;
    img_face->sprite = sprites_face[static_cast<size_t>(index)];
}

void GameLogit::NoteFaceUsed(int32_t round) {
    if (round < 0 || static_cast<size_t>(round) >= imgUsed.size()) return;
    if (randSecond_face < 0 || static_cast<size_t>(randSecond_face) >= sprites_face.size()) return;
    imgUsed[static_cast<size_t>(round)] = sprites_face[static_cast<size_t>(randSecond_face)]->name;
}

void GameLogit::ShowButtons(bool shown) {
    if (btn_correct) btn_correct->element()->SetActive(shown);
    if (btn_incorrect) btn_incorrect->element()->SetActive(shown);
}

void GameLogit::SendToFace(engine::MessageName message) {
    engine::SendMessage(img_face ? img_face->element() : nullptr, message, speedFade);
}

// count_roundNow starts at 0, so the first round reads 1. WaitChangeImage calls this after the
// count has moved on, so the label names the new round.
std::string GameLogit::RoundLabel() const {
    return localization::LocalizationManager::LocalizedValue("game1_gamePlay_round") + " " +
           std::to_string(count_roundNow + 1);
}

}  // namespace game
