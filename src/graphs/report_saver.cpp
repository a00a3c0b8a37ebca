// Making the progress report off the main thread, and the popup that tells where it went.
#include "graphs/report_saver.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "culture/date_format.hpp"
#include "culture/date_time.hpp"
#include "engine/atomic_file.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "graphs/progress_report.hpp"
#include "graphs/thai_date.hpp"
#include "localization/localization_manager.hpp"
#include "localization/localized_text.hpp"

namespace graphs {

namespace {

namespace fs = std::filesystem;
using Problem = profiles::DataController::SaveProblem;

// Writes the default player's progress report on a worker thread and shows the outcome in a popup.
// ClickToSaveReport gathers what the job needs, the job fills a shared outcome, and the completion
// posted with it lifts the button's lock and calls ShowOutcome. OnFrame has to keep running
// meanwhile, as it collects from the worker. making_ admits one report at a time, and outcome_
// keeps the last result for the popup's open button.
constexpr const char* kCaptionKey = "graph_btn_saveReport";
constexpr const char* kMakingKey = "graph_report_making";

std::string Words(std::string_view key) { return localization::LocalizationManager::LocalizedValue(key); }

// The localized text of `key` with {0} replaced by the value.
std::string Fill(std::string_view key, const std::string& value) {
    std::string text = Words(key);
    // Only the first {0} is replaced, and a text without one is returned as it is.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    // An unset and an empty HOME both give an empty path, which BelowHome takes as no home at all.
    return home && *home ? fs::path(home) : fs::path();
}

// The folders from home down to `folder`; none when it does not lie below home.
std::optional<fs::path> BelowHome(const fs::path& folder, const fs::path& home) {
    if (home.empty()) return std::nullopt;
    const fs::path inside = folder.lexically_normal().lexically_relative(home.lexically_normal());
    // For the home /home/user, the folder /mnt/usb comes out as ../../mnt/usb and is refused by
    // its first part; the home folder itself comes out as "." and is accepted.
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return inside;
}

}  // namespace

ReportSaver::~ReportSaver() = default;

// Sorts the error into three kinds the popup has a line for: writing not allowed, no room (a full
// disk or a used-up quota), and anything else, 0 included.
Problem ReportSaver::ProblemOf(int errorNumber) {
    if (errorNumber == EROFS || errorNumber == EACCES || errorNumber == EPERM) return Problem::ReadOnly;
    if (errorNumber == ENOSPC || errorNumber == EDQUOT) return Problem::DiskFull;
    return Problem::Other;
}

std::string ReportSaver::FolderInWords(const fs::path& folder, const fs::path& home, const std::string& homeWord) {
    const std::optional<fs::path> inside = BelowHome(folder, home);
    if (!inside) return folder.lexically_normal().string();
    std::string words = homeWord;
    for (const fs::path& part : *inside)
        if (!part.empty() && part != ".") words += " \u203a " + part.string();
    return words;
}

bool ReportSaver::HasHiddenFolder(const fs::path& folder, const fs::path& home) {
    const std::optional<fs::path> inside = BelowHome(folder, home);
    if (!inside) return false;
    for (const fs::path& part : *inside) {
        const std::string name = part.string();
        // The size test passes over ".", which stands for home itself. For .local/share the first
        // part already gives true.
        if (name.size() > 1 && name[0] == '.' && name != "..") return true;
    }
    return false;
}

void ReportSaver::OnFrame() {
    if (making_) worker_.Collect();
}

void ReportSaver::ClickToSaveReport() {
    if (making_) return;
    const profiles::PlayerData* player = profiles::DataController::GetDefaultPlayerData();
    if (!player) {
        engine::Log("No report: no player is chosen");
        ReportOutcome none;
        none.problem = Problem::NoPlayer;
        ShowOutcome(none);
        return;
    }
    // The copy shares the records, which are never changed while shared: the worker reads
    // them while the game goes on.
    auto copy = std::make_shared<const profiles::SavedProfile>(static_cast<const profiles::SavedProfile&>(*player));
    // Language and time are read here, once: the file name and the report get the same moment, and
    // the job needs nothing from the screen.
    ReportOptions options;
    options.language = CurrentLanguage();
    options.madeAt = culture::LocalNow();
    auto outcome = std::make_shared<ReportOutcome>();
    outcome->fileName = fmt::format("report-{}-{}.html", profiles::DataController::GetDefaultUserID(),
                                    culture::FormatDate(options.madeAt, "yyyyMMdd-HHmmss"));
    outcome->folder = engine::App().DataFolder();
    // Set before the job is posted, because OnFrame collects from the worker only while making_ is
    // true.
    SetMaking(true);
    if (!worker_.Background()) worker_.SetBackground(true);
    worker_.Post(
        [copy, options, outcome] {
            std::error_code ec;
            fs::create_directories(outcome->folder, ec);
            outcome->saved = engine::WriteFileAtomically(outcome->folder / outcome->fileName,
                                                         ProgressReportHtml(*copy, options), &outcome->error);
            // errno belongs to the thread that made the failing call, so it is translated here in
            // the job and not in the completion.
            if (!outcome->saved) outcome->problem = ProblemOf(errno);
        },
        [this, outcome] {
            // Lifted whether or not the write worked, so that the player can press again after a
            // failure.
            SetMaking(false);
            if (outcome->saved)
                engine::Log("Report written: " + outcome->fileName);
            else
                engine::Log("The report could not be written: " + outcome->error);
            ShowOutcome(*outcome);
        });
}

void ReportSaver::ClickToOpenReport() {
    // Only the file name is passed on, not the folder. After a failed report outcome_ holds saved
    // as false, and the press does nothing.
    if (outcome_ && outcome_->saved) engine::App().OpenDataFile(outcome_->fileName);
}

void ReportSaver::ClickToClosePopup() { engine::SetShown(popup_report, false); }

void ReportSaver::SetMaking(bool making) {
    making_ = making;
    if (btn_saveReport) btn_saveReport->interactable = !making;
    if (!label_saveReport) return;
    // The caption's key changes too, so that a language change or a return to the screen
    // keeps the state's words.
    if (auto* localized = label_saveReport->element()->GetComponent<localization::LocalizedText>())
        localized->key = making ? kMakingKey : kCaptionKey;
    label_saveReport->text = Words(making ? kMakingKey : kCaptionKey);
}

void ReportSaver::ShowOutcome(const ReportOutcome& outcome) {
    outcome_ = outcome;
    const bool saved = outcome.saved;
    // The lines first, so that they take their texts as the popup shows.
    engine::SetShown(group_saved, saved);
    engine::SetShown(group_failed, !saved);
    engine::SetShown(lb_noPlayer, !saved && outcome.problem == Problem::NoPlayer);
    engine::SetShown(lb_readOnly, !saved && outcome.problem == Problem::ReadOnly);
    engine::SetShown(lb_diskFull, !saved && outcome.problem == Problem::DiskFull);
    // Takes in every reason not named above, None too, so that a failed outcome calls for exactly
    // one reason line.
    engine::SetShown(lb_otherFailure, !saved && outcome.problem != Problem::NoPlayer && outcome.problem != Problem::ReadOnly &&
                                          outcome.problem != Problem::DiskFull);
    if (saved) {
        const fs::path home = Home();
        if (label_file) label_file->text = Fill("graph_report_file", outcome.fileName);
        if (label_folder)
            label_folder->text = Fill("graph_report_folder",
                                      FolderInWords(outcome.folder, home, Words("graph_report_homeFolder")));
        engine::SetShown(lb_hiddenFolder, HasHiddenFolder(outcome.folder, home));
        engine::SetShown(btn_open, engine::App().CanOpenDataFile());
    }
    engine::SetShown(popup_report, true);
}

}  // namespace graphs
