// The screen shown instead of the game when its string tables are not in the asset folder.
#include <system_error>

#include "engine/services.hpp"
#include "localization/languages.hpp"
#include "scenes/scenes.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

std::string MissingAssets(const std::filesystem::path& assetRoot) {
    // The string tables, one per language row: any one of them lets the game start.
    std::string files;
    for (const localization::Language& row : localization::Languages()) {
        std::string_view file = row.file;
        if (engine::Resources().LoadText(file.substr(0, file.rfind(".json")))) return {};
        files += (files.empty() ? "" : " nor ") + std::string(file);
    }
    const std::string what = "The game's files are missing: neither " + files + " was found in ";
    // No folder: the files come from the installed package (a phone's), and there is no
    // command line to name another.
    if (assetRoot.empty()) return what + "the game's package. Install the game again.";
    std::error_code ec;
    const std::string where = std::filesystem::is_directory(assetRoot, ec)
                                  ? "the asset folder " + assetRoot.string()
                                  : "the asset folder " + assetRoot.string() + ", which does not exist";
    return what + where + ". Choose the asset folder with --assets DIR.";
}

void BuildMissingAssetsScene(engine::Element& root, const std::string& message) {
    engine::Element* screen = Node(&root, "canvas_missingAssets");
    screen->Stretch();
    Panel(screen, style::kPagePanel);
    engine::Element* title = Node(screen, "label_title");
    engine::Text* heading = Label(title, style::kHeading, style::kInk);
    heading->text = "facematch cannot start\nเปิดเกมไม่ได้: ไม่พบไฟล์ของเกม";
    heading->bold = true;
    heading->wrap = true;
    engine::Element* body = Node(screen, "label_message");
    engine::Text* text = Label(body, style::kBody, style::kInk);
    text->text = message;
    text->wrap = true;
    OnOrientation(screen, [=](bool, engine::Vec2 size) {
        const float width = size.x - 2 * style::kMargin;
        title->Place({0.5f, 0}, {0, size.y * 0.12f}, {width, 2.6f * style::kHeading});
        body->Place({0.5f, 0}, {0, size.y * 0.12f + 3.4f * style::kHeading}, {width, size.y * 0.6f});
    });
}

void RegisterMissingAssetsScene(engine::SceneManager& scenes, std::string message) {
    scenes.Register(kMissingAssetsScene, {nullptr, [message = std::move(message)](engine::Element& root) {
                                              BuildMissingAssetsScene(root, message);
                                          }});
}

}  // namespace scenes
