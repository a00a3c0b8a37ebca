// The result screen's plain words about a finished game, and its offer of a stage that fits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/message.hpp"
#include "engine/text.hpp"

namespace profiles {
class PlayerRecords;
}

namespace game {

class GameLogit;

// Sits on the result group. The face game sends kShowResultInsight once the game's record
// was handed to the store; the line then says how many repeated faces were spotted, how many
// new faces were seen as new, and the usual answer time, and the offer buttons show when the
// player's last games on this stage call for a harder or an easier one.
class ResultInsight : public engine::Component {
public:
    static constexpr engine::MessageName kShowResultInsight{"ShowResultInsight"};

    // Set when the screen is built.
    GameLogit* game = nullptr;
    engine::Text* label_insight = nullptr;
    engine::Element* btn_offerStage = nullptr;  // shown only with an offer
    engine::Text* label_offerStage = nullptr;   // its caption: which stage, harder or easier
    int32_t count_stage = 6;
    // Called when the offer button shows or hides (the screen re-lays its row of buttons).
    std::function<void()> onOfferChanged;

    void OnCreate() override;
    void OnShow() override;
    void ShowResultInsight();
    // Control handler: a new game on the offered stage.
    void ClickToPlayOfferedStage();
    int32_t OfferedStage() const { return offeredStage_; }

    // The line for one record in the current language. With the face shown during the game's
    // countdown every answered round counts, so the two counts add up to the score.
    static std::string InsightLine(const profiles::PlayerRecords& record, std::string_view countdownFace = {});

private:
    int32_t offeredStage_ = 0;  // 0: no offer
};

}  // namespace game
