// A printable progress report of one player for a caregiver or a clinic: one self-contained
// HTML page (inline SVG, no script, nothing fetched), in English or Thai, A4 when printed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "profiles/saved_profile.hpp"

namespace graphs {

struct ReportOptions {
    std::string language = "english";  // "thai" for Thai texts and Buddhist-era dates
    std::chrono::local_seconds madeAt{};
};

// The page: the player, the period, measures over all games, a weekly trend of right
// answers, d' and the usual answer time, a table per stage, the last 20 games and a short
// "how to read this". Games whose date cannot be read, or that hold values no game can have, are
// left out and counted. Touches no shared state and logs nothing: it may run on any thread.
std::string ProgressReportHtml(const profiles::SavedProfile& player, const ReportOptions& options);

// Writes the page to a file (through a temporary file and a rename); false with a reason.
bool WriteProgressReport(const profiles::SavedProfile& player, const ReportOptions& options, const std::filesystem::path& file,
                         std::string* error);

}  // namespace graphs
