// Picking the notice's line from what the store says about its latest writes.
#include "profiles/save_notice.hpp"

#include "engine/element.hpp"

namespace profiles {

void SaveNotice::Refresh() {
    DataController::Update();
    using Problem = DataController::SaveProblem;
    const Problem problem = DataController::GetSaveProblem();
    const DataController::SaveState state = DataController::GetSaveState();
    const bool changed = state == DataController::SaveState::Saved && DataController::ChangedFileKeptAside();
    if (refreshed_ && problem == shown_ && state == state_ && changed == changed_) return;
    refreshed_ = true;
    shown_ = problem;
    state_ = state;
    changed_ = changed;
    const auto show = engine::SetShown;
    // The line first, so that it takes its text as the notice shows.
    show(lb_noPlayer, problem == Problem::NoPlayer);
    show(lb_readOnly, problem == Problem::ReadOnly);
    show(lb_diskFull, problem == Problem::DiskFull);
    show(lb_notAFile, problem == Problem::NotAFile);
    show(lb_otherFailure, problem == Problem::Other);
    show(lb_openElsewhere, problem == Problem::OpenElsewhere);
    show(lb_changedKeptAside, changed);
    show(group_notice, problem != Problem::None || changed);
    show(lb_saving, state == DataController::SaveState::Saving);
    show(lb_saved, state == DataController::SaveState::Saved && !changed);
}

}  // namespace profiles
