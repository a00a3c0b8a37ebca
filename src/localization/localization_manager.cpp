// Loading the string tables, answering look-ups and remembering the language in the settings.
#include "localization/localization_manager.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/element.hpp"
#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"
#include "engine/services.hpp"
#include "localization/localization_data.hpp"

namespace localization {

LocalizationManager* LocalizationManager::instance = nullptr;

namespace {

constexpr std::string_view kLanguageKey = "language";

std::string WithoutJsonExtension(std::string name) {
    constexpr std::string_view kExtension = ".json";
    for (auto at = name.find(kExtension); at != std::string::npos; at = name.find(kExtension, at)) {
        name.erase(at, kExtension.size());
    }
    return name;
}

// The first active screen of the scene now running: the start-up scene's language choice.
engine::Element* FirstShownScreen() {
    engine::Scene* scene = engine::Scenes().Current();
    if (!scene) return nullptr;
    for (const auto& screen : scene->Root().Children()) {
        if (screen->IsShown()) return screen.get();
    }
    return nullptr;
}

}  // namespace

LocalizationManager::~LocalizationManager() {
    if (instance == this) instance = nullptr;
}

void LocalizationManager::OnCreate() {
    bool duplicate = instance != nullptr && instance != this;
    if (instance == nullptr) instance = this;

    element()->KeepAcrossScenes();

    // A later scene's copy: the first manager stays and this one goes at the end of the
    // frame. It is destroyed after the move so that its removal is counted where it lives.
    if (duplicate) element()->Destroy();
    engine::SettingsStore& settings = engine::Settings();
    if (settings.HasKey(kLanguageKey)) {
        if (engine::Element* chooser = FirstShownScreen()) chooser->SetActive(false);
        LoadLocalizedText(settings.GetString(kLanguageKey));
    }
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    auto found = localizedText.find(key);
    return found != localizedText.end() ? found->second : missingTextString;
}

void LocalizationManager::LoadLocalizedText(std::string lang) {
    std::string filename = GetFilenameByLanguage(lang);
    std::string failure;
    if (TryLoad(filename, failure)) return;
    if (isReady) {
        // A bad file must not blank a running game: the texts on screen stay valid.
        Log("Cannot load " + filename + ": " + failure + ". Keeping the current texts.");
        return;
    }
    // Nothing is loaded yet and the start-up loader waits for a table: another language is
    // better than a game that never starts. They are tried in the table's order.
    std::vector<std::string> others;
    for (const Language& row : Languages()) {
        std::string other = GetFilenameByLanguage(row.code);
        if (other != filename && std::find(others.begin(), others.end(), other) == others.end()) others.push_back(other);
    }
    std::string failed = filename;
    for (const std::string& other : others) {
        Log("Cannot load " + failed + ": " + failure + ". Loading " + other + " instead.");
        if (TryLoad(other, failure)) return;
        failed = other;
    }
    Log("Cannot load " + failed + ": " + failure + ".");
}

bool LocalizationManager::TryLoad(const std::string& filename, std::string& failure) {
    std::optional<std::string> text = engine::Resources().LoadText(WithoutJsonExtension(filename));
    if (!text) {
        failure = "there is no such text resource";
        return false;
    }
    std::vector<std::string> problems;
    auto data = LocalizationData::Read(*text, [&](std::string p) { problems.push_back(std::move(p)); });
    if (!data) {
        failure = problems.empty() ? "it is not a string table" : problems.back();
        return false;
    }
    for (const auto& problem : problems) Log(filename + ": " + problem);

    // The table is built aside and swapped in whole, so no reader ever sees half of it.
    std::map<std::string, std::string, std::less<>> table;
    for (auto& item : data->items) {
        auto [at, added] = table.emplace(std::move(item.key), std::move(item.value));
        if (!added) Log(filename + ": repeated key " + at->first + "; the first text is kept");
    }
    localizedText = std::move(table);
    if (currentLanguage != data->language) engine::Engine::LanguageChanged();
    currentLanguage = data->language;
    Log("Data from " + filename + " successfully loaded which contain " + std::to_string(localizedText.size()) + " entries");
    SetDefaultLanguage(currentLanguage);
    isReady = true;
    return true;
}

std::string LocalizationManager::GetFilenameByLanguage(std::string_view lang) const {
    const Language& row = LanguageFor(lang);
    if (row.code == kThai.code) return filename_th;
    if (row.code == kEnglish.code) return filename_en;
    return std::string(row.file);
}

std::string LocalizationManager::LocalizedValue(std::string_view key) {
    return instance ? instance->GetLocalizedValue(key) : std::string(kMissingText);
}

bool LocalizationManager::IsThai() { return instance && IsThaiCode(instance->currentLanguage); }

void LocalizationManager::SetDefaultLanguage(std::string_view lang) { engine::Settings().SetString(kLanguageKey, lang); }

}  // namespace localization
