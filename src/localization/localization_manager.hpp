// Holds the current language's string table, answers look-ups by key and remembers the choice.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "localization/languages.hpp"

namespace localization {

class LocalizationManager : public engine::Component {
public:
    ~LocalizationManager() override;

    // The single instance every other component reaches the texts through.
    static LocalizationManager* instance;

    // The two shipped tables' files, as their rows name them unless set otherwise; any other
    // row's file is its row's (see languages.hpp).
    std::string filename_en{kEnglish.file};
    std::string filename_th{kThai.file};
    // The language code of the table last loaded, as that table names itself; empty before.
    std::string currentLanguage;
    // The current table; empty before the first load.
    std::map<std::string, std::string, std::less<>> localizedText;
    bool isReady = false;
    static constexpr std::string_view kMissingText = "Text not found";
    std::string missingTextString{kMissingText};

    // Registers the instance, keeps the element across scenes and loads the stored language,
    // hiding the language choice screen; on a first start (no stored language) it waits for
    // a language choice control.
    void OnCreate() override;

    // The current table's text for `key`, or `missingTextString` (also before any load).
    std::string GetLocalizedValue(std::string_view key) const;
    // Loads the table of the language row of exactly this code, the English table for every
    // code without a row. When the language then current differs, the engine tells every
    // component (Engine::LanguageChanged).
    void LoadLocalizedText(std::string lang);
    std::string GetFilenameByLanguage(std::string_view lang) const;
    // Stores the code under the settings key "language".
    void SetDefaultLanguage(std::string_view lang);
    bool GetIsReady() const { return isReady; }

    // For the widgets: the registered manager's text of `key`, or the missing-text answer
    // while no manager is registered.
    static std::string LocalizedValue(std::string_view key);
    // Whether a manager is registered and its current language is exactly "thai".
    static bool IsThai();
    // Whether a language code is the Thai one: exactly "thai", case-sensitive ("Thai" is not).
    static bool IsThaiCode(std::string_view code) { return code == kThai.code; }

private:
    // Reads one table file; false (after one log line) when it cannot be read.
    bool TryLoad(const std::string& filename, std::string& failure);
};

}  // namespace localization
