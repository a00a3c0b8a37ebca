// The screen a second game shows when another one has its data folder open: read-only or quit.
#include <utility>

#include "engine/button.hpp"
#include "scenes/scenes.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

namespace {
// Shown before a language is chosen, so in both languages, as the missing-assets screen is.
engine::Element* Choice(engine::Element* screen, const std::string& name, ButtonLook look, const std::string& caption,
                        std::function<void()> action) {
    engine::Element* e = Node(screen, name);
    // The action is moved into the listener, so the button holds it after this call returns. The
    // caption goes on a child label as literal text, since one string carries both languages.
    MakeButton(e, look, "")->AddListener(std::move(action));
    engine::Element* label = Node(e, "label");
    label->Stretch(28, 8, 28, 8);
    engine::Text* text = Label(label, style::kButtonText, LookText(look));
    text->text = caption;
    text->bold = true;
    return e;
}
}  // namespace

// Both actions are taken by value and handed on to one button each; what read-only or quitting
// means is left to the caller.
void BuildFolderInUseScene(engine::Element& root, const std::string& folder, std::function<void()> openReadOnly,
                           std::function<void()> quit) {
    engine::Element* screen = Node(&root, "canvas_folderInUse");
    screen->Stretch();
    Panel(screen, style::kPagePanel);
    engine::Element* title = Node(screen, "label_title");
    engine::Text* heading = Label(title, style::kHeading, style::kInk);
    heading->text = "The game is already open on this folder\nเกมเปิดอยู่แล้วกับโฟลเดอร์นี้";
    heading->bold = true;
    heading->wrap = true;
    engine::Element* body = Node(screen, "label_message");
    engine::Text* text = Label(body, style::kBody, style::kInk);
    // Only the English sentence names the folder; the Thai one says "this folder" and leans on the
    // line above it, so keep the two together.
    text->text = "Another window of the game has " + folder +
                 " open. Open read-only to play without saving anything, or quit.\n"
                 "มีอีกหน้าต่างหนึ่งของเกมเปิดโฟลเดอร์นี้อยู่ เปิดแบบอ่านอย่างเดียวเพื่อเล่นโดยไม่บันทึก หรือออกจากเกม";
    text->wrap = true;
    engine::Element* readOnly = Choice(screen, "btn_openReadOnly", ButtonLook::Primary, "Open read-only / เปิดแบบอ่านอย่างเดียว",
                                       std::move(openReadOnly));
    engine::Element* leave = Choice(screen, "btn_quit", ButtonLook::Secondary, "Quit / ออก", std::move(quit));
    // Captures the element pointers by value, because this function's locals are gone when a later
    // resize calls it. Orientation is ignored: one column serves both.
    OnOrientation(screen, [=](bool, engine::Vec2 size) {
        const float width = size.x - 2 * style::kMargin;
        title->Place({0.5f, 0}, {0, size.y * 0.08f}, {width, 2.6f * style::kHeading});
        // Starts 3.0 heading sizes below the title's top, which is 2.6 tall, leaving a gap of 0.4.
        body->Place({0.5f, 0}, {0, size.y * 0.08f + 3.0f * style::kHeading}, {width, size.y * 0.34f});
        const float buttonWidth = std::min(width, 1000.0f);
        // The offsets differ by 160 and each button is 130 tall, so 30 stays between them at every
        // screen height.
        readOnly->Place({0.5f, 1}, {0, -size.y * 0.06f - 240.0f}, {buttonWidth, 130});
        leave->Place({0.5f, 1}, {0, -size.y * 0.06f - 80.0f}, {buttonWidth, 130});
    });
}

void RegisterFolderInUseScene(engine::SceneManager& scenes, std::string folder, std::function<void()> openReadOnly,
                              std::function<void()> quit) {
    // The builder owns the folder and actions and passes copies on each run, so building the scene
    // again still finds them intact.
    scenes.Register(kFolderInUseScene,
                    {nullptr, [folder = std::move(folder), openReadOnly = std::move(openReadOnly), quit = std::move(quit)](
                                  engine::Element& root) { BuildFolderInUseScene(root, folder, openReadOnly, quit); }});
}

}  // namespace scenes
