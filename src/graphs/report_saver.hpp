// The results screen's "Save report" control: makes the default player's progress report on a
// worker thread and then says in a popup where it went, or why it could not be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/button.hpp"
#include "engine/component.hpp"
#include "engine/text.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/save_worker.hpp"

namespace graphs {

// What became of one report: the file's name and folder, or the reason it is not there.
struct ReportOutcome {
    bool saved = false;
    profiles::DataController::SaveProblem problem = profiles::DataController::SaveProblem::None;
    std::string fileName;
    std::filesystem::path folder;
    std::string error;  // for the log
};

// Sits on the results screen. A press takes a copy of the player's records (which shares them:
// a pointer per record), writes "report-<id>-<yyyyMMdd-HHmmss>.html" into the data folder on a
// thread of its own while the button says "Making the report…" and takes no press, and shows
// the popup when the file is in place. The popup names the file and the folder in words; its
// "Open" shows only where the system can open the file.
class ReportSaver : public engine::Component {
public:
    // Set when the screen is built.
    engine::Button* btn_saveReport = nullptr;
    engine::Text* label_saveReport = nullptr;  // the button's caption
    engine::Element* popup_report = nullptr;   // the popup's layer
    engine::Element* group_saved = nullptr;    // the title and lines of a saved report
    engine::Text* label_file = nullptr;
    engine::Text* label_folder = nullptr;
    engine::Element* lb_hiddenFolder = nullptr;  // how to see a folder whose name starts with a dot
    engine::Element* btn_open = nullptr;
    engine::Element* group_failed = nullptr;  // the title of a report not written
    engine::Element* lb_noPlayer = nullptr;   // the reason, one line each
    engine::Element* lb_readOnly = nullptr;
    engine::Element* lb_diskFull = nullptr;
    engine::Element* lb_otherFailure = nullptr;

    ~ReportSaver() override;
    void OnFrame() override;

    // Control handlers.
    void ClickToSaveReport();
    void ClickToOpenReport();
    void ClickToClosePopup();

    // A report is being made.
    bool Making() const { return making_; }
    // The last report's outcome, once its popup showed.
    const std::optional<ReportOutcome>& LastOutcome() const { return outcome_; }
    // Blocks until the report under way is written (tests); the next frame shows the popup.
    void WaitForReport() { worker_.WaitIdle(); }
    // Shows the popup for an outcome: the file and its folder, or the one line of its reason.
    void ShowOutcome(const ReportOutcome& outcome);
    // The reason a write failed, from the system's error number: the reasons the notice of an
    // unsaved game gives.
    static profiles::DataController::SaveProblem ProblemOf(int errorNumber);

    // The folder as a caregiver finds it in a file manager: below the home folder, the home
    // folder's word followed by the folders inside it ("your home folder › .local › share ›
    // facematch"); elsewhere the whole path.
    static std::string FolderInWords(const std::filesystem::path& folder, const std::filesystem::path& home,
                                     const std::string& homeWord);
    // A folder on the way below home has a name that starts with a dot (file managers hide it).
    static bool HasHiddenFolder(const std::filesystem::path& folder, const std::filesystem::path& home);

private:
    void SetMaking(bool making);

    profiles::SaveWorker worker_;
    bool making_ = false;
    std::optional<ReportOutcome> outcome_;
};

}  // namespace graphs
