// The face game: one game on one stage, from the countdown to the result and its record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_source.hpp"
#include "engine/button.hpp"
#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "profiles/player_records.hpp"

namespace game {

class AnswerMark;

class GameLogit : public engine::Component {
public:
    // The named messages this component takes.
    static constexpr engine::MessageName kStartGame{"StartGame"};
    static constexpr engine::MessageName kClickToCheckCorrectFace{"ClickToCheckCorrectFace"};
    static constexpr engine::MessageName kClickToRestartGame{"ClickToRestartGame"};

    // Where the pictures of stage N are: this path followed by N in decimal.
    static constexpr std::string_view kStagePath = "Game images/group";

    GameLogit();

    // --- set when the screen is built ---
    engine::Element* group_game = nullptr;    // the play area, hidden at the end of a game
    engine::Element* group_result = nullptr;  // the result area
    engine::Element* bg_tutorial = nullptr;   // a backdrop hidden when a game starts
    engine::Image* img_face = nullptr;        // shows the faces; carries FadeIn_Out_UI
    engine::Button* btn_correct = nullptr;
    engine::Button* btn_incorrect = nullptr;
    engine::Text* label_timeCount = nullptr;  // countdown digits, then the answer time
    engine::Text* label_imgCount = nullptr;   // ready text, then the round label
    int32_t count_roundLimit = 0;             // answers in one game; below 1 counts as 1

    // --- state of the game in progress ---
    int32_t count_roundNow = 0;
    int32_t count_correct = 0;
    int32_t count_incorrect = 0;
    std::vector<std::shared_ptr<const engine::Sprite>> sprites_face;
    int32_t randInit_face = 0;     // the face the next answer compares against
    int32_t randSecond_face = -1;  // the face being judged; -1 before the first one
    float timeNow = 0.0f;
    bool playExist = false;  // answers are open
    bool clickable = false;  // answers are not locked by a face change

    float speedFade = 0.0f;  // built: seconds of a face fade and of the wait before the next face
    int32_t indexStage = 0;
    engine::Text* label_resultCorrect = nullptr;    // built
    engine::Text* label_resultIncorrect = nullptr;  // built
    std::vector<float> timeSpent;
    std::vector<bool> correctAnswer;
    std::vector<std::string> imgUsed;
    std::shared_ptr<const engine::AudioClip> sound_countdown;  // built
    std::shared_ptr<const engine::AudioClip> sound_correct;    // built
    std::shared_ptr<const engine::AudioClip> sound_smallClap;  // built
    std::shared_ptr<const engine::AudioClip> sound_bigClap;    // built
    engine::AudioSource* soundTmp = nullptr;                   // the audio source of this element
    float percent_reRandom = 0.0f;                             // built: base chance of forcing a repeated face
    std::vector<int32_t> list_randomFace;

    // Built too: shown when a stage has no pictures to play with.
    engine::Element* popup_missingStage = nullptr;
    // Built too: the label under the face, "Remember this face" during the countdown and the
    // question about the face before once answers open; the mark on the answered button; and
    // the result's picture, one of three by the share of right answers (below half, below
    // four in five, the rest).
    engine::Text* label_question = nullptr;
    AnswerMark* answerMark = nullptr;
    engine::Image* img_result = nullptr;
    std::shared_ptr<const engine::Sprite> sprites_result[3];
    engine::Color colors_result[3] = {engine::kWhite, engine::kWhite, engine::kWhite};
    // Answers are held (a question is asked over the game): no key, button or joypad answers.
    bool flag_answersHeld = false;
    // Built too: the navigation controller's tutorial screen, when there is a navigation
    // controller. Its being shown at the first comparison face asks for a tutorial page.
    engine::Element* canvas_tutorial = nullptr;

    // --- operations ---
    void StartGame(int32_t stage);
    void ClickToCheckCorrectFace(bool correct);
    void ResetGame();
    void StartGameWithSameStage();
    // A game is under way: from its start, through the countdown, to its last answer.
    bool InProgress() const { return playExist || IsRunning(countdown_); }
    // Which of the three result pictures a score gets (0 lowest).
    static int ResultKind(int32_t correct, int32_t rounds);
    // The record of the game finished last (until the next game starts); null before.
    const profiles::PlayerRecords* LastRecord() const { return lastRecord_ ? &*lastRecord_ : nullptr; }
    // The name of the face shown during this game's countdown, which the first answer compares
    // against; the record has no field for it. Empty before the first game.
    const std::string& CountdownFace() const { return countdownFace_; }
    // A joypad's restart request: honoured only while the result is shown.
    void ClickToRestartGame();
    int32_t RandomFace();
    void RandomFaceAll();
    void InstantiateSound(const std::shared_ptr<const engine::AudioClip>& clip);
    void SaveRecord();
    engine::Routine AwakeButton(float timeAwake);
    engine::Routine WaitChangeImage(float timeAwake);
    engine::Routine WaitToShowTutorial();
    engine::Routine fadeSound();

    // The face sequence of one game: entry k is the face judged in round k. From the second
    // entry on, an entry is forced to repeat the one before it with a chance that starts at
    // `percent` and falls by 0.1 per position; otherwise it repeats only by chance.
    static std::vector<int32_t> DrawFaceSequence(engine::RandomService& random, int32_t faceCount, int32_t rounds,
                                                 float percent);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Reset();
    int32_t RoundLimit() const { return count_roundLimit < 1 ? 1 : count_roundLimit; }
    void EndGame();
    void ShowFace(int32_t index);
    void NoteFaceUsed(int32_t round);
    void ShowButtons(bool shown);
    // The face fades by messages, so the face game does not depend on how the fade is made.
    void SendToFace(engine::MessageName message);
    std::string RoundLabel() const;

    engine::RoutineHandle countdown_;
    std::optional<profiles::PlayerRecords> lastRecord_;
    std::string countdownFace_;
};

}  // namespace game
