// The result screen's word on the finished game's save: saving, saved, or not saved and why.
#pragma once

#include "engine/component.hpp"
#include "profiles/data_controller.hpp"

namespace profiles {

// Shows `group_notice`, with the one line that gives the reason, while the store holds games
// the save file does not; hides it once they are written. Writes finish in the background, so
// it looks again every frame while shown. Each line is a localized label set when the screen is
// built, taking its text in the current language when it is shown.
class SaveNotice : public engine::Component {
public:
    engine::Element* group_notice = nullptr;
    engine::Element* lb_noPlayer = nullptr;  // kept in memory: no player to give it to
    engine::Element* lb_readOnly = nullptr;  // the data folder cannot be written to
    engine::Element* lb_diskFull = nullptr;  // no space left
    engine::Element* lb_notAFile = nullptr;  // a folder stands where the save file belongs
    engine::Element* lb_otherFailure = nullptr;
    engine::Element* lb_openElsewhere = nullptr;     // a read-only run: another game has the folder
    engine::Element* lb_changedKeptAside = nullptr;  // saved, after keeping a changed file aside
    // The quiet state line beside the score: "Saving…" while the write runs, "Saved" once the
    // file holds the game. Neither shows while the notice gives a reason.
    engine::Element* lb_saving = nullptr;
    engine::Element* lb_saved = nullptr;

    void OnShow() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    void Refresh();
    DataController::SaveProblem shown_ = DataController::SaveProblem::None;
    DataController::SaveState state_ = DataController::SaveState::Saved;
    bool changed_ = false;
    bool refreshed_ = false;
};

}  // namespace profiles
