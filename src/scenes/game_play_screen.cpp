// The gameplay screen: the face, the round and the timer, the two answers, and the result.
#include "engine/audio_source.hpp"
#include "engine/services.hpp"
#include "game/answer_mark.hpp"
#include "game/game_logit.hpp"
#include "game/leave_game_question.hpp"
#include "game/result_insight.hpp"
#include "profiles/save_notice.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/effects/fade_in_out_ui.hpp"

namespace scenes {

namespace {
// Rounds in one game, the length of a face fade, and the base chance of a forced repeat.
constexpr int32_t kRounds = 10;
constexpr float kFadeSeconds = 0.3f;
constexpr float kRepeatChance = 0.6f;
}  // namespace

GamePlayScreen BuildGamePlayScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, game_play::kScreen);
    auto* game = screen->AddComponent<game::GameLogit>();
    screen->AddComponent<engine::AudioSource>();
    engine::Element* back = BackButton(screen, game_play::kBack);

    // --- the play area ---
    engine::Element* play = Node(screen, "group_game");
    play->Stretch();
    engine::Element* round = Node(play, "label_imgCount");
    engine::Text* roundText = Label(round, style::kHeading, style::kInk);
    roundText->bold = true;
    engine::Element* timer = Node(play, "label_timeCount");
    engine::Text* timerText = Label(timer, style::kTimer, style::kInkSoft);

    engine::Element* card = Node(play, "card_face");
    Panel(card, style::kCardPanel);
    engine::Element* face = Node(card, "img_face");
    face->Stretch(24, 24, 24, 24);
    auto* faceImage = face->AddComponent<engine::Image>();
    faceImage->preserveAspect = true;
    faceImage->raycastTarget = false;
    face->AddComponent<shell::FadeIn_Out_UI>();

    // "Remember this face" under the first face, then the question about the face before.
    engine::Element* question = Node(play, "label_question");
    engine::Text* questionText = Label(question, style::kBody, style::kInk);

    engine::Element* same = Node(play, "btn_correct");
    engine::Button* sameButton = MakeButton(same, ButtonLook::Same, "game1_gamePlay_btn_same", "equals", style::kAnswerText);
    sameButton->AddListener([game] { game->ClickToCheckCorrectFace(true); });
    engine::Element* different = Node(play, "btn_incorrect");
    engine::Button* differentButton = MakeButton(different, ButtonLook::Different, "game1_gamePlay_btn_different",
                                                 "not_equals", style::kAnswerText);
    differentButton->AddListener([game] { game->ClickToCheckCorrectFace(false); });
    // The answer's mark: a white disc over the button's sign, with a green check or a red cross.
    auto* marks = play->AddComponent<game::AnswerMark>();
    const auto mark = [](engine::Element* button, engine::Image*& picture) {
        engine::Element* badge = Node(button, "img_answerMark", false);
        badge->SetAnchorMin({0, 0.5f});
        badge->SetAnchorMax({0, 0.5f});
        badge->SetPivot({0, 0.5f});
        badge->SetOffsetMin({14, -62});
        badge->SetOffsetMax({138, 62});
        Panel(badge, {style::kCard, 62})->raycastTarget = false;
        engine::Element* icon = Node(badge, "icon");
        icon->Stretch(16, 16, 16, 16);
        picture = Icon(icon, "check", style::kGreen);
        return badge;
    };
    marks->mark_same = mark(same, marks->img_markSame);
    marks->mark_different = mark(different, marks->img_markDifferent);
    marks->sprite_right = engine::Resources().LoadSprite("ui/icon_check");
    marks->sprite_wrong = engine::Resources().LoadSprite("ui/icon_cross");
    marks->color_right = style::kGreen;
    marks->color_wrong = style::kDanger;

    engine::Element* hint = Node(play, "label_keyHint");
    KeyLabel(hint, "game1_gamePlay_keyHint", style::kSmall, style::kInkSoft);

    // --- the result area ---
    engine::Element* result = Node(screen, game_play::kResult, false);
    result->Stretch();
    engine::Element* resultCard = Node(result, game_play::kResultCard);
    Panel(resultCard, style::kCardPanel);
    // A picture that fits the score: a sprout to grow from, a star, a trophy.
    engine::Element* trophy = Node(resultCard, "img_result");
    trophy->Place({0.5f, 0}, {0, 48}, {180, 180});
    engine::Image* resultPicture = Icon(trophy, "trophy", style::kOrange);
    engine::Element* resultTitle = Node(resultCard, "label_resultTitle");
    resultTitle->Place({0.5f, 0}, {0, 240}, {900, 100});
    KeyLabel(resultTitle, "game1_result_title", style::kTitle, style::kInk)->bold = true;
    engine::Element* correct = Node(resultCard, "label_resultCorrect");
    correct->Place({0.5f, 0}, {0, 370}, {900, 90});
    engine::Text* correctText = Label(correct, style::kHeading, style::kInk);
    engine::Element* incorrect = Node(resultCard, "label_resultIncorrect");
    incorrect->Place({0.5f, 0}, {0, 470}, {900, 90});
    engine::Text* incorrectText = Label(incorrect, style::kHeading, style::kInk);

    // The game in plain words under the score (over it, the save notice when there is one).
    engine::Element* insightLine = Node(resultCard, "label_resultInsight");
    engine::Text* insightText = Label(insightLine, style::kSmall, style::kInkSoft);
    insightText->wrap = true;
    auto* insight = result->AddComponent<game::ResultInsight>();
    insight->game = game;
    insight->label_insight = insightText;

    // Shown only while this game is not in the save file yet, with the reason.
    engine::Element* saveNotice = Node(resultCard, "group_saveNotice", false);
    Panel(saveNotice, style::kNoticePanel);
    auto* notice = result->AddComponent<profiles::SaveNotice>();
    notice->group_notice = saveNotice;
    const auto noticeLine = [saveNotice](const std::string& name, const std::string& key) {
        engine::Element* line = Node(saveNotice, name, false);
        line->Stretch(32, 16, 32, 16);
        KeyLabel(line, key, style::kSmall, style::kInk)->wrap = true;
        return line;
    };
    notice->lb_noPlayer = noticeLine("lb_noPlayer", "game1_result_notSaved_noPlayer");
    notice->lb_readOnly = noticeLine("lb_readOnly", "game1_result_notSaved_readOnly");
    notice->lb_diskFull = noticeLine("lb_diskFull", "game1_result_notSaved_diskFull");
    notice->lb_notAFile = noticeLine("lb_notAFile", "game1_result_notSaved_notAFile");
    notice->lb_otherFailure = noticeLine("lb_otherFailure", "game1_result_notSaved_other");
    notice->lb_openElsewhere = noticeLine("lb_openElsewhere", "game1_result_notSaved_openElsewhere");
    notice->lb_changedKeptAside = noticeLine("lb_changedKeptAside", "game1_result_changedKeptAside");
    // Quiet, in the card's top corner: whether the game is in the save file yet.
    const auto stateLine = [resultCard](const std::string& name, const std::string& key) {
        engine::Element* line = Node(resultCard, name, false);
        line->Place({1, 0}, {-40, 36}, {340, 56});
        KeyLabel(line, key, style::kSmall, style::kInkSoft, engine::TextAlign::Right);
        return line;
    };
    notice->lb_saving = stateLine("label_saving", "game1_result_saving");
    notice->lb_saved = stateLine("label_saved", "game1_result_saved");

    engine::Element* again = Node(resultCard, "btn_StartGameWithSameStage");
    MakeButton(again, ButtonLook::Primary, "game1_result_btn_playAgain", "play")->AddListener([game] {
        game->ResetGame();
        game->StartGameWithSameStage();
    });
    engine::Element* toMenu = Node(resultCard, game_play::kResultToMenu);
    MakeButton(toMenu, ButtonLook::Secondary, "game1_result_btn_menu", "back");
    // Wired to the navigation by BuildMainScene, once every screen exists.
    // A harder or an easier stage, offered when the last games call for it; only an offer.
    engine::Element* offer = Node(resultCard, "btn_offerStage", false);
    engine::Button* offerButton = MakeButton(offer, ButtonLook::Primary, "");
    offerButton->AddListener([insight] { insight->ClickToPlayOfferedStage(); });
    engine::Element* offerCaption = Node(offer, "label");
    offerCaption->Stretch(24, 8, 24, 8);
    engine::Text* offerText = Label(offerCaption, style::kButtonText, LookText(ButtonLook::Primary));
    offerText->bold = true;
    offerText->wrap = false;  // the caption says which stage: it is written when the offer is made
    insight->btn_offerStage = offer;
    insight->label_offerStage = offerText;
    // The card and its buttons: two, or three with an offer. Their captions keep the body
    // size: buttons share a row only where each is wide enough for that, otherwise each has a
    // row of its own and the card grows to hold them.
    for (engine::Element* b : {again, toMenu, offer})
        if (auto* caption = b->GetComponentInChildren<engine::Text>()) {
            caption->fontSize = style::kBody;
            caption->minFontSize = style::kBody;
        }
    engine::Element* insightLineRef = insightLine;
    const auto placeButtons = [screen, resultCard, again, toMenu, offer, insightLineRef, saveNotice] {
        const engine::Vec2 size = screen->Size();
        const bool portrait = size.y > size.x;
        std::vector<engine::Element*> buttons{again, toMenu};
        if (offer->ActiveSelf()) buttons.insert(buttons.begin(), offer);
        const float n = static_cast<float>(buttons.size());
        const float g = style::kGap, h = style::kButtonHeight;
        // Sideways the card widens for a third button; upright it is as wide as the screen allows.
        const float cw = portrait ? size.x - 2 * style::kMargin : n > 2 ? 1800.0f : 1300.0f;
        const float room = cw - 2 * style::kMargin;
        const bool oneRow = (room - (n - 1) * g) / n >= style::kWideButton;
        const float rows = oneRow ? 1 : n;
        const float ch = (portrait ? 1100.0f : 960.0f) + (rows - 1) * (h + g);
        resultCard->Place({0.5f, 0.5f}, {0, 0}, {cw, std::min(ch, size.y - 2 * style::kMargin)});
        insightLineRef->Place({0.5f, 0}, {0, 572}, {room, 140});
        saveNotice->Place({0.5f, 0}, {0, 568}, {room, 150});
        const float bw = oneRow ? std::min(560.0f, (room - (n - 1) * g) / n) : std::min(room, 900.0f);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const float k = static_cast<float>(i);
            const float x = oneRow ? (k - (n - 1) / 2) * (bw + g) : 0.0f;
            const float y = oneRow ? -60.0f : -60.0f - (n - 1 - k) * (h + g);
            buttons[i]->Place({0.5f, 1}, {x, y}, {bw, h});
        }
    };
    insight->onOfferChanged = placeButtons;

    // --- a stage without pictures ---
    engine::Element* missing = Popup(screen, game_play::kMissingStage, {1000, 560});
    engine::Element* missingText = Node(missing, "label_message");
    missingText->Stretch(60, 60, 60, 220);
    KeyLabel(missingText, "popup_stagePicturesMissing", style::kBody, style::kInk)->wrap = true;
    engine::Element* ok = Node(missing, game_play::kMissingStageOk);
    ok->Place({0.5f, 1}, {0, -48}, {420, style::kButtonHeight});
    engine::Element* missingLayer = missing->Parent();
    MakeButton(ok, ButtonLook::Primary, "common_btn_ok")->AddListener([missingLayer] { missingLayer->SetActive(false); });

    game->group_game = play;
    game->group_result = result;
    game->img_face = faceImage;
    game->btn_correct = sameButton;
    game->btn_incorrect = differentButton;
    game->label_timeCount = timerText;
    game->label_imgCount = roundText;
    game->label_resultCorrect = correctText;
    game->label_resultIncorrect = incorrectText;
    game->count_roundLimit = kRounds;
    game->speedFade = kFadeSeconds;
    game->percent_reRandom = kRepeatChance;
    game->sound_countdown = engine::Resources().LoadAudio("sounds/countdown");
    game->sound_correct = engine::Resources().LoadAudio("sounds/correct");
    game->sound_smallClap = engine::Resources().LoadAudio("sounds/clap_small");
    game->sound_bigClap = engine::Resources().LoadAudio("sounds/clap_big");
    game->popup_missingStage = missingLayer;
    game->label_question = questionText;
    game->answerMark = marks;
    game->img_result = resultPicture;
    const char* pictures[] = {"sprout", "star", "trophy"};
    const engine::Color tints[] = {style::kGreen, style::kOrange, style::kOrange};
    for (int i = 0; i < 3; ++i) {
        game->sprites_result[i] = engine::Resources().LoadSprite(std::string("ui/icon_") + pictures[i]);
        game->colors_result[i] = tints[i];
    }

    // Back during a game asks first; the game stands still and takes no answer meanwhile.
    engine::Element* leave = Popup(screen, game_play::kLeaveGame, {1100, 640});
    engine::Element* leaveLayer = leave->Parent();
    auto* leaveQuestion = leaveLayer->AddComponent<game::LeaveGameQuestion>();
    leaveQuestion->game = game;
    engine::Element* leaveText = Node(leave, "label_message");
    leaveText->Stretch(60, 60, 60, 60 + style::kAnswerHeight + 48);
    KeyLabel(leaveText, "game1_leave_question", style::kHeading, style::kInk)->wrap = true;
    engine::Element* stay = Node(leave, "btn_KeepPlaying");
    MakeButton(stay, ButtonLook::Primary, "game1_leave_btn_stay", "play", style::kAnswerText)->AddListener([leaveQuestion] {
        leaveQuestion->ClickToStay();
    });
    engine::Element* quit = Node(leave, "btn_LeaveGame");
    MakeButton(quit, ButtonLook::Danger, "game1_leave_btn_leave", "back", style::kAnswerText)->AddListener([leaveQuestion] {
        leaveQuestion->ClickToLeave();
    });
    OnBack(leaveLayer, [leaveQuestion] { leaveQuestion->ClickToStay(); });
    // Side by side where both captions fit at their size, one above the other where not
    // ("Keep playing" at the bottom, under the thumb).
    OnOrientation(leave, [leaveText, stay, quit](bool, Vec2 size) {
        const float h = style::kAnswerHeight, g = style::kGap, inner = size.x - 2 * 60;
        const bool sideBySide = (inner - g) / 2 >= style::kWideButton * style::kAnswerText / style::kBody;
        const float bw = sideBySide ? (inner - g) / 2 : inner;
        quit->Place({0, 1}, {60, sideBySide ? -48 : -48 - h - g}, {bw, h});
        stay->Place({1, 1}, {-60, -48}, {bw, h});
        leaveText->SetOffsetMin({60, 60});
        leaveText->SetOffsetMax({-60, -(48 + h + 40 + (sideBySide ? 0 : h + g))});
    });

    // Landscape: the face on the left half, the round, timer and answers on the right.
    // Portrait: the round and timer on top, the face in the middle, the answers at the bottom.
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        if (portrait) {
            float faceSide = std::min(size.x - 2 * m, size.y * 0.42f);
            round->Place({0.5f, 0}, {0, 60}, {size.x - 700, 110});
            timer->Place({0.5f, 0}, {0, 190}, {size.x - 2 * m, 220});
            card->Place({0.5f, 0}, {0, 430}, {faceSide, faceSide});
            question->Place({0.5f, 0}, {0, 450 + faceSide}, {size.x - 2 * m, 150});
            float bw = (size.x - 2 * m - style::kGap) / 2;
            same->Place({0, 1}, {m, -150}, {bw, 260});
            different->Place({1, 1}, {-m, -150}, {bw, 260});
            hint->Place({0.5f, 1}, {0, -40}, {size.x - 2 * m, 80});
        } else {
            // Below the back control, so the two never overlap.
            float top = 40 + style::kButtonHeight + 30;
            float faceSide = std::min(size.y - top - m, size.x * 0.46f);
            card->Place({0, 0}, {m + 60, top}, {faceSide, faceSide});
            float right = m + 60 + faceSide + 80;
            float colW = size.x - right - m;
            round->Place({0, 0}, {right, 70}, {colW, 110});
            timer->Place({0, 0}, {right, 190}, {colW, 220});
            question->Place({0, 0}, {right, 430}, {colW, 150});
            float bw = (colW - style::kGap) / 2;
            same->Place({0, 1}, {right, -190}, {bw, 280});
            different->Place({1, 1}, {-m, -190}, {bw, 280});
            hint->Place({0, 1}, {right, -70}, {colW, 80});
        }
        placeButtons();
        SetPopupCardSize(leave, portrait ? Vec2{size.x - 2 * m, 940} : Vec2{1500, 640});
    });
    return {screen, game, back, leaveQuestion, toMenu, ok};
}

}  // namespace scenes
