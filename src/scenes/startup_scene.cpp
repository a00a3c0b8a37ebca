// The start-up scene: the language choice of a first start, and the loading label.
#include <algorithm>

#include "localization/languages.hpp"
#include "localization/localization_manager.hpp"
#include "engine/services.hpp"
#include "scenes/scenes.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/startup_manager.hpp"

namespace scenes {

void BuildStartupScene(engine::Element& root) {
    using engine::Vec2;
    // The language choice comes first among the screens: the manager hides it when a language
    // is already stored. No table is loaded yet, so its texts are fixed, each in its own language.
    engine::Element* choose = Node(&root, "canvas_chooseLanguage");
    choose->Stretch();
    Panel(choose, style::kPagePanel);
    engine::Element* logo = Node(choose, "img_logo");
    // A friendly face from the first stage greets the player.
    auto* logoImage = logo->AddComponent<engine::Image>();
    logoImage->sprite = engine::Resources().LoadSprite("Game images/group1/face_1_01");
    logoImage->preserveAspect = true;
    if (!logoImage->sprite) logoImage->color = engine::kClear;
    engine::Element* title = Node(choose, "label_title");
    Label(title, style::kTitle, style::kInk)->text = "facematch";
    title->GetComponent<engine::Text>()->bold = true;
    engine::Element* prompt = Node(choose, "label_prompt");
    Label(prompt, style::kHeading, style::kInkSoft)->text = "Choose your language\nเลือกภาษาที่ต้องการ";
    prompt->GetComponent<engine::Text>()->wrap = true;

    // Drawn over the choice but clear until loading starts: the loader shows its label then.
    engine::Element* loading = Node(&root, "canvas_loading");
    loading->Stretch();
    engine::Element* label = Node(loading, "lb_loading");
    label->Stretch();
    Panel(label, style::kPagePanel);
    engine::Element* loadingTitle = Node(label, "label_title");
    Label(loadingTitle, style::kTitle, style::kInk)->text = "facematch";
    loadingTitle->GetComponent<engine::Text>()->bold = true;
    // The progress text sits on the label's own element, centred on the screen.
    engine::Text* labelText = Label(label, style::kHeading, style::kInkSoft);
    labelText->shrinkToFit = false;
    auto* loader = loading->AddComponent<shell::StartupManager>();
    loader->sceneName = kMainScene;
    loader->lb_loading = labelText;

    engine::Element* managerElement = Node(&root, "localizationManager");
    auto* manager = managerElement->AddComponent<localization::LocalizationManager>();

    std::vector<engine::Element*> buttons;
    for (const localization::Language& c : localization::Languages()) {
        engine::Element* b = Node(choose, "btn_LoadLocalizedText_" + std::string(c.code));
        engine::Button* button = LanguageButton(b, std::string(c.ownName).c_str());
        std::string code(c.code);
        button->AddListener([manager, code, choose] {
            if (auto* m = localization::LocalizationManager::instance ? localization::LocalizationManager::instance : manager)
                m->LoadLocalizedText(code);
            choose->SetActive(false);
        });
        buttons.push_back(b);
    }
    OnOrientation(choose, [=](bool portrait, Vec2 size) {
        float top = portrait ? size.y * 0.2f : size.y * 0.12f;
        logo->Place({0.5f, 0}, {0, top}, {260, 260});
        title->Place({0.5f, 0}, {0, top + 280}, {size.x - 2 * style::kMargin, 120});
        prompt->Place({0.5f, 0}, {0, top + 420}, {size.x - 2 * style::kMargin, 200});
        // Side by side when sideways, as many as fit the width at 60 apart.
        const float n = static_cast<float>(buttons.size());
        float bw = portrait ? size.x - 2 * 120.0f : std::min(620.0f, (size.x - 2 * style::kMargin - (n - 1) * 60) / n);
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (portrait)
                buttons[i]->Place({0.5f, 0}, {0, top + 680 + i * (style::kButtonHeight + 48)},
                                  {bw, style::kButtonHeight + 20});
            else
                buttons[i]->Place({0.5f, 0}, {(static_cast<float>(i) - (n - 1) / 2) * (bw + 60), top + 680},
                                  {bw, style::kButtonHeight + 20});
            buttons[i]->FindChild("icon")->Place({0, 0.5f}, {40, 0}, {90, 90});
        }
    });
    OnOrientation(loading, [=](bool, Vec2 size) {
        loadingTitle->Place({0.5f, 0.5f}, {0, -140}, {size.x - 2 * style::kMargin, 140});
    });
}

}  // namespace scenes
