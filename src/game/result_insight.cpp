// Plain words under the score and the stage offer, computed from the records as they are.
#include "game/result_insight.hpp"

#include <fmt/format.h>

#include <vector>

#include "game/game_logit.hpp"
#include "graphs/record_stats.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_records.hpp"

namespace game {

namespace {

// The localized text of `key` with {0}, {1} ... replaced by the values.
std::string Fill(std::string_view key, const std::vector<std::string>& values) {
    std::string text = localization::LocalizationManager::LocalizedValue(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted value, so a mark that occurs twice is filled both
        // times and a value holding its own mark cannot loop forever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

}  // namespace

void ResultInsight::OnCreate() { OnMessage(kShowResultInsight, &ResultInsight::ShowResultInsight); }

void ResultInsight::OnShow() {
    // Until the record is in, the screen says nothing it does not know.
    if (label_insight) label_insight->text.clear();
    offeredStage_ = 0;
    // The callback runs only if the button was really up, so a show without an earlier offer
    // causes no new layout.
    if (btn_offerStage && btn_offerStage->ActiveSelf()) {
        btn_offerStage->SetActive(false);
        if (onOfferChanged) onOfferChanged();
    }
}

std::string ResultInsight::InsightLine(const profiles::PlayerRecords& record, std::string_view countdownFace) {
    const graphs::GameMeasures m = graphs::MeasureGame(record, countdownFace);
    std::vector<std::string> parts;
    // A count out of zero is left out, as is a time without a median. With 3 of 4 repeats spotted,
    // no new faces and no median, the line is the first part alone; with none of the three it is
    // empty.
    if (m.Repeats() > 0)
        parts.push_back(Fill("game1_result_spotted", {std::to_string(m.spottedRepeats), std::to_string(m.Repeats())}));
    if (m.NewFaces() > 0)
        parts.push_back(Fill("game1_result_newFaces", {std::to_string(m.newSeenAsNew), std::to_string(m.NewFaces())}));
    if (m.medianRightSeconds) parts.push_back(Fill("game1_result_usualTime", {fmt::format("{:.1f}", *m.medianRightSeconds)}));
    std::string line;
    for (const std::string& p : parts) line += (line.empty() ? "" : " \u00b7 ") + p;
    return line;
}

void ResultInsight::ShowResultInsight() {
    // Clearing first means that each early return below leaves neither the line nor the offer of
    // an earlier game.
    OnShow();
    if (!game) return;
    const profiles::PlayerRecords* last = game->LastRecord();
    if (!last) return;
    if (label_insight) label_insight->text = InsightLine(*last, game->CountdownFace());

    // The player's games in the order they were played, this one last.
    std::vector<const profiles::PlayerRecords*> games;
    // The pointers refer to records held by the player's list and the game, so they serve only
    // within this call.
    if (const profiles::PlayerData* player = profiles::DataController::GetDefaultPlayerData(); player && player->list_records)
        for (const auto& r : *player->list_records) games.push_back(&r);
    // Compared by value, so a game the list already ends with is not counted twice; one that is
    // not there yet is added.
    if (games.empty() || !(*games.back() == *last)) games.push_back(last);
    const int32_t stage = game->indexStage;
    const graphs::StageOffer offer = graphs::OfferAfter(games, stage, count_stage);
    if (offer == graphs::StageOffer::None) return;
    // From stage 3, Next offers 4 and the other offer 2.
    offeredStage_ = offer == graphs::StageOffer::Next ? stage + 1 : stage - 1;
    if (label_offerStage)
        label_offerStage->text = Fill(offer == graphs::StageOffer::Next ? "game1_result_btn_nextStage"
                                                                        : "game1_result_btn_easierStage",
                                      {std::to_string(offeredStage_)});
    engine::SetShown(btn_offerStage, true);
    if (onOfferChanged) onOfferChanged();
}

void ResultInsight::ClickToPlayOfferedStage() {
    // Zero stands for no offer, so a click then starts nothing.
    if (!game || offeredStage_ < 1) return;
    // Copied before the reset, because OnShow sets offeredStage_ to 0 and would lose the stage if
    // it ran meanwhile.
    const int32_t stage = offeredStage_;
    game->ResetGame();
    game->StartGame(stage);
}

}  // namespace game
