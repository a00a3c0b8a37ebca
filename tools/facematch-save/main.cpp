// facematch-save: looks into, converts, checks and restores the game's save file.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "culture/date_time.hpp"
#include "graphs/progress_report.hpp"
#include "profiles/data_folder_lock.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"
#include "records_csv.hpp"
#include "store_json.hpp"

namespace fs = std::filesystem;

namespace {

// Main prints this on standard output for help and on standard error for a command line it does
// not recognise. The commands, argument counts and languages listed here are matched by hand in
// Main and Report, so a change in one place needs the other.
constexpr const char* kUsage =
    "usage: facematch-save dump FILE          the store as JSON on standard output\n"
    "       facematch-save build JSON OUT     a save file from such JSON (\"-\" reads standard input)\n"
    "       facematch-save check FILE         whether the file loads, and what it holds\n"
    "       facematch-save csv FILE           one CSV line per answered round\n"
    "       facematch-save restore DIR        puts DIR/playerInfo.dat.bak back as DIR/playerInfo.dat\n"
    "       facematch-save report FILE --player ID --out REPORT.html [--language english|thai]\n"
    "                                         a printable progress report of one player\n"
    "build and restore refuse to write into a data folder the game has open; --force writes anyway\n";

// Returns the exit status as well as printing, so a command can fail in one step with "return
// Error(...)".
int Error(const std::string& message) {
    std::cerr << "facematch-save: " << message << "\n";
    return 1;
}

// Writing commands hold the data folder's lock while they write, so that a game starting
// meanwhile opens read-only; while a game holds it they refuse, unless forced.
bool force = false;
// Kept at namespace scope because MayWriteIn returns before the write begins: a local lock would
// be destroyed on return, leaving the write itself uncovered.
std::optional<profiles::DataFolderLock> folder_lock;

// Called by Build and Restore before they touch the folder. The only refusal is HeldByAnother, and
// only then is why filled in. With --force the lock is not even tried.
bool MayWriteIn(const fs::path& folder, std::string& why) {
    if (force) return true;
    std::string error;
    // A bare file name such as "save.dat" has an empty parent path, which stands for the current
    // folder, hence the ".".
    const auto outcome = profiles::DataFolderLock::Take(folder.empty() ? fs::path(".") : folder, folder_lock, &error);
    if (outcome != profiles::DataFolderLock::Outcome::HeldByAnother)
        return true;  // a folder that cannot be locked fails its write anyway
    why = (folder.empty() ? std::string(".") : folder.string()) + ": " + profiles::DataFolderLock::kHeldByAnother +
          "; nothing written. Close the game first, or add --force to write anyway";
    return false;
}

// A profile whose record list is absent counts as zero records, the same as one with an empty
// list.
std::size_t RecordCount(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    std::size_t n = 0;
    for (const auto& p : profiles) n += p.profile.list_records ? p.profile.list_records->size() : 0;
    return n;
}

// Wording shared by check, build and restore, for example "1 profile, 3 records" or "2 profiles, 1
// record".
std::string Holds(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    return std::to_string(profiles.size()) + (profiles.size() == 1 ? " profile, " : " profiles, ") +
           std::to_string(RecordCount(profiles)) + (RecordCount(profiles) == 1 ? " record" : " records");
}

// The store in a save file, or the reason it does not load.
std::optional<std::vector<profiles::SaveFileCodec::Profile>> Load(const fs::path& file, std::string& error) {
    const auto bytes = profiles::SaveFile::Read(file, &error);
    if (!bytes) return std::nullopt;
    auto profiles = profiles::SaveFileCodec::Decode(*bytes, &error);
    // Decode reports only what is wrong with the bytes, so the file name is put in front here; a
    // message from Read is passed on as it came.
    if (!profiles) error = file.string() + ": " + error;
    return profiles;
}

// The flush comes before the test because output may still sit in the buffer: without it a full
// disk or a closed pipe could go unnoticed and the command would return 0.
bool Print(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

int Dump(const fs::path& file) {
    std::string error;
    const auto profiles = Load(file, error);
    if (!profiles) return Error(error);
    return Print(StoreJson::Write(*profiles)) ? 0 : Error("cannot write to standard output");
}

int Csv(const fs::path& file) {
    std::string error;
    const auto profiles = Load(file, error);
    if (!profiles) return Error(error);
    return Print(RecordsCsv::Write(*profiles)) ? 0 : Error("cannot write to standard output");
}

// Unlike the other commands, the reason for a failure is part of the answer here, so it goes to
// standard output rather than through Error. The status is still 1, which lets scripts test a
// file.
int Check(const fs::path& file) {
    std::string error;
    const auto bytes = profiles::SaveFile::Read(file, &error);
    // If reading fails, decoding is skipped and error keeps the message from Read; otherwise it
    // holds the one from Decode.
    const auto profiles = bytes ? profiles::SaveFileCodec::Decode(*bytes, &error) : std::nullopt;
    if (!profiles) {
        std::cout << file.string() << ": does not load: " << error << "\n";
        return 1;
    }
    std::cout << file.string() << ": loads: " << Holds(*profiles) << "\n";
    return 0;
}

// The JSON is read and checked in full before the lock is taken or the output touched, so bad
// input leaves an existing save file as it was.
int Build(const std::string& json_path, const fs::path& out) {
    std::string text;
    if (json_path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::string error;
        const auto bytes = profiles::SaveFile::Read(json_path, &error);
        if (!bytes) return Error(error);
        text.assign(bytes->begin(), bytes->end());
    }
    std::string error;
    const auto profiles = StoreJson::Read(text, &error);
    if (!profiles) return Error(json_path + ": " + error);
    std::vector<profiles::SaveFileCodec::Entry> entries;
    entries.reserve(profiles->size());
    // Each entry points into *profiles instead of copying, so p must be a reference and profiles
    // must stay alive and unchanged until Encode has run.
    for (const auto& p : *profiles) entries.push_back({p.id, &p.profile});
    if (std::string why; !MayWriteIn(out.parent_path(), why)) return Error(why);
    const std::vector<uint8_t> bytes = profiles::SaveFileCodec::Encode(entries);
    profiles::SaveFile::WriteOptions options;
    options.keep_backup = true;
    // A file there that no longer loads is kept aside, never made the backup.
    options.loads = [](std::span<const uint8_t> current) { return profiles::SaveFileCodec::Decode(current).has_value(); };
    const auto result = profiles::SaveFile::Write(
        out, [&](const profiles::SaveFile::Sink& sink) { sink(bytes); }, options);
    if (!result.ok) return Error(result.error);
    if (result.unreadable_kept_as)
        std::cout << "the file there did not load: kept as " << result.unreadable_kept_as->string() << "\n";
    // A warning goes with a write that succeeded, so it is shown but does not change the exit
    // status.
    if (!result.warning.empty()) std::cerr << "facematch-save: " << result.warning << "\n";
    std::cout << "wrote " << out.string() << ": " << Holds(*profiles) << "\n";
    return 0;
}

// After a restore, the default player ("id" in settings.json) must be one the restored store
// holds: a backup from before the newest profile would otherwise leave the game without a
// player to keep its games. Other keys are left as they are.
int PointDefaultPlayerInto(const fs::path& folder, const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    const fs::path settings = folder / "settings.json";
    // Starts as an empty object so that a folder without settings.json gets a new file holding
    // just the id.
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (fs::exists(settings, ec)) {
        std::string error;
        const auto bytes = profiles::SaveFile::Read(settings, &error);
        // The last argument turns parse exceptions off: malformed text gives a discarded value,
        // which the next test catches together with an unreadable file and with JSON that is not
        // an object.
        if (bytes) doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (!bytes || doc.is_discarded() || !doc.is_object()) {
            std::cout << "settings.json does not load, left as it is: the game sets it aside and asks for a player\n";
            return 0;
        }
    }
    // Takes 64 bits so that a huge id in settings.json is compared as it stands, not cut down to
    // 32 bits where it could match a profile by accident.
    const auto holds = [&](int64_t id) {
        return std::any_of(profiles.begin(), profiles.end(), [&](const auto& p) { return p.id == id; });
    };
    const auto current = doc.find("id");
    // A default player that is still in the store is kept even when a newer profile exists, and
    // the settings file is then not rewritten.
    if (current != doc.end() && current->is_number_integer() && holds(current->get<int64_t>())) return 0;
    if (profiles.empty()) {
        // With no profile and no "id" key there is nothing to correct, so no settings file is
        // created or rewritten.
        if (current == doc.end()) return 0;
        doc.erase("id");
        std::cout << "the restored store holds no profile: no default player\n";
    } else {
        // The newest profile the store holds: the largest id.
        const auto newest = std::max_element(profiles.begin(), profiles.end(),
                                             [](const auto& a, const auto& b) { return a.id < b.id; });
        // Adds the key or replaces its value, whatever type it had. With profiles 1, 3 and 2
        // restored and a default of 5, the id becomes 3.
        doc["id"] = newest->id;
        std::cout << "the default player is now " << newest->id << " (" << newest->profile.name.value_or("") << ")\n";
    }
    const std::string text = doc.dump(2) + "\n";
    const auto written = profiles::SaveFile::Write(settings,
                                                   std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                                   false);
    if (!written.ok) return Error("restored, but the default player was not set: " + written.error);
    return 0;
}

// The order matters: lock, read and decode the backup, copy the current file aside, and only then
// overwrite it. Each step before the write can stop the command with the current save still in
// place.
int Restore(const fs::path& folder) {
    const fs::path file = folder / "playerInfo.dat";
    const fs::path backup = profiles::SaveFile::BackupPath(file);
    if (std::string why; !MayWriteIn(folder, why)) return Error(why);
    std::string error;
    const auto bytes = profiles::SaveFile::Read(backup, &error);
    if (!bytes) return Error("no backup to restore: " + error);
    const auto profiles = profiles::SaveFileCodec::Decode(*bytes, &error);
    if (!profiles) return Error("the backup does not load, nothing changed: " + error);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const auto aside = profiles::SaveFile::CopyAside(file, "replaced", &error);
        if (!aside) return Error("cannot keep the current file, nothing changed: " + error);
        std::cout << "kept the current file as " << aside->string() << "\n";
    }
    // Writes the very bytes that were decoded above, not a new encoding of them, so the restored
    // file matches the backup byte for byte.
    const auto result = profiles::SaveFile::Write(file, *bytes, false);
    if (!result.ok) return Error(result.error);
    std::cout << "restored " << file.string() << " from " << backup.filename().string() << ": " << Holds(*profiles) << "\n";
    // Runs last because it needs the restored profiles. If it fails the status is 1 although the
    // store itself has been restored, which its message says.
    return PointDefaultPlayerInto(folder, *profiles);
}

// One player's progress report, as a self-contained HTML page.
int Report(const std::vector<std::string>& args) {
    std::optional<int32_t> id;
    fs::path out;
    std::string language = "english";
    // Options come in pairs after "report" and FILE, so the first is at index 2. A trailing option
    // without a value ends the loop unread and is caught by the parity test below. A repeated
    // option overrides the earlier one.
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--player") {
            int32_t v = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // The whole value must be a number: "12x" parses as 12 but stops before the end, and
            // 3000000000 does not fit 32 bits. Both are refused.
            if (ec != std::errc() || end != value.data() + value.size()) return Error("--player takes a profile id: " + value);
            id = v;
        } else if (option == "--out") {
            out = value;
        } else if (option == "--language" && (value == "english" || value == "thai")) {
            language = value;
        } else {
            return Error("report: unknown option or value: " + option + " " + value);
        }
    }
    // The command, FILE and complete pairs make an even count: "report a.dat --player 3 --out
    // r.html" is 6. An odd count means an option lacks its value.
    if (args.size() % 2 != 0 || !id || out.empty()) return Error("report needs FILE --player ID --out REPORT.html");
    std::string error;
    const auto profiles = Load(args[1], error);
    if (!profiles) return Error(error);
    const auto found = std::find_if(profiles->begin(), profiles->end(), [&](const auto& p) { return p.id == *id; });
    if (found == profiles->end()) return Error("no profile with id " + std::to_string(*id) + " in " + args[1]);
    graphs::ReportOptions options;
    options.language = language;
    options.madeAt = culture::LocalNow();
    if (!graphs::WriteProgressReport(found->profile, options, out, &error)) return Error(error);
    std::cout << "wrote " << out.string() << "\n";
    return 0;
}

// Takes the arguments without the program name. --force is removed wherever it stands, before
// arguments are counted, so "build --force a.json out.dat" still has the three that build expects.
int Main(const std::vector<std::string>& given) {
    const auto usage = [] {
        std::cerr << kUsage;
        return 2;
    };
    std::vector<std::string> args;
    for (const std::string& a : given) {
        if (a == "--force")
            force = true;
        else
            args.push_back(a);
    }
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "dump" && args.size() == 2) return Dump(args[1]);
    if (command == "csv" && args.size() == 2) return Csv(args[1]);
    if (command == "check" && args.size() == 2) return Check(args[1]);
    if (command == "build" && args.size() == 3) return Build(args[1], args[2]);
    if (command == "restore" && args.size() == 2) return Restore(args[1]);
    // Needs just the FILE here; Report checks the rest itself so that it can say which option is
    // wrong instead of printing the usage.
    if (command == "report" && args.size() >= 2) return Report(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    return usage();
}

}  // namespace

// The exit status is 0 for success, 1 for a command that failed and 2 for a command line that was
// not understood.
int main(int argc, char** argv) {
    // Whatever a file holds, the tool ends with a message and a status, never an abort.
    try {
        return Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Error(std::string("unexpected failure: ") + e.what());
    }
}
