// Small in-memory string tables and a headless engine for the localization tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/fixture.hpp"
#include "localization/localization_manager.hpp"

namespace localization::testing {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline std::string TableJson(const std::string& language, const Entries& entries) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [key, value] : entries) items.push_back({{"key", key}, {"value", value}});
    return nlohmann::json{{"language", language}, {"items", items}}.dump();
}

inline const Entries kEnglish{{"menu_title", "Choose a stage"},
                              {"game1_gamePlay_ready", "Get ready!"},
                              {"only_in_english", "English only"},
                              {"empty_text", ""}};
inline const Entries kThai{{"menu_title", "เลือกด่าน"}, {"game1_gamePlay_ready", "เตรียมตัวให้พร้อม!"}, {"empty_text", ""}};

// A headless engine whose resources hold an English table ("english") and a Thai one.
class LocalizationFixture : public engine::testing::Fixture {
public:
    LocalizationFixture() {
        Resources().AddText("localizedText_en", TableJson("english", kEnglish));
        Resources().AddText("localizedText_th", TableJson("thai", kThai));
    }

    // A manager on an element of its own, created at once (its element is shown).
    LocalizationManager* AddManager(const std::string& name = "localization") {
        auto* manager = AddScreen(name)->AddComponent<LocalizationManager>();
        engine::FlushAttachSteps();
        return manager;
    }
};

}  // namespace localization::testing
