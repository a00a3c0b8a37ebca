// The tutorial overlay: pages that teach the rule, each pausing the game until dismissed.
#include "game/press_lock.hpp"
#include "game/tutorial_controller.hpp"
#include "engine/services.hpp"
#include "scenes/screens.hpp"
#include "scenes/tutorial_screen.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

TutorialScreen BuildTutorialScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    // Laid over the gameplay screen: no page of its own, only a dimmed backdrop per page.
    engine::Element* screen = Node(&root, tutorial::kScreen, false);
    screen->Stretch();
    engine::Element* backdrop = Node(screen, tutorial::kBackdrop, false);
    backdrop->Stretch();
    Panel(backdrop, style::kVeilPanel);

    auto* controller = screen->AddComponent<game::TutorialController>();
    struct Page {
        const char* name;
        const char* picture;
        const char* key;
    };
    // The first page comes before the countdown, the second at the first face to judge; after
    // the second the overlay closes, so later games run without pages.
    const Page pages[] = {{tutorial::kPage1, "tutorial/tutorial_1_same", "tutorial_page1"},
                          {tutorial::kPage2, "tutorial/tutorial_3_buttons", "tutorial_page2"}};
    std::vector<engine::Element*> built;
    for (size_t i = 0; i < std::size(pages); ++i) {
        engine::Element* page = Node(screen, pages[i].name, false);
        page->Stretch();
        engine::Element* card = Node(page, tutorial::kCard);
        Panel(card, style::kCardPanel);
        engine::Element* title = Node(card, "label_title");
        KeyLabel(title, "tutorial_title", style::kHeading, style::kInk)->bold = true;
        engine::Element* picture = Node(card, "img_page");
        auto* img = picture->AddComponent<engine::Image>();
        img->sprite = engine::Resources().LoadSprite(pages[i].picture);
        img->preserveAspect = true;
        img->raycastTarget = false;
        if (!img->sprite) img->color = engine::kClear;
        engine::Element* text = Node(card, "label_text");
        engine::Text* t = KeyLabel(text, pages[i].key, style::kBody, style::kInk);
        t->wrap = true;
        engine::Element* ok = Node(card, tutorial::kResume);
        bool last = i + 1 == std::size(pages);
        // A page that comes up at a face comes while the player may be tapping an answer: its
        // button takes no press that began before it, or in its first half second, and the
        // page says what the next tap does.
        game::PressLock* lock = i > 0 ? ok->AddComponent<game::PressLock>() : nullptr;
        engine::Element* nextTap = nullptr;
        if (lock) {
            nextTap = Node(card, "label_nextTap");
            KeyLabel(nextTap, "tutorial_nextTap", style::kSmall, style::kInkSoft)->wrap = true;
        }
        MakeButton(ok, ButtonLook::Primary, last ? "tutorial_btn_gotIt" : "tutorial_btn_next", last ? "check" : "play")
            ->AddListener([controller, screen, last, lock] {
                if (lock && !lock->Accepts()) return;
                controller->ResumeGame();
                if (last) screen->SetActive(false);
            });
        std::string pictureName = pages[i].picture;
        OnOrientation(page, [=](bool portrait, Vec2 size) {
            // Each picture comes in a tall version for portrait screens.
            if (auto tall = engine::Resources().LoadSprite(pictureName + (portrait ? "_portrait" : ""))) img->sprite = tall;
            Vec2 cardSize = portrait ? Vec2{size.x - 2 * style::kMargin, std::min(size.y - 240, 1500.0f)}
                                     : Vec2{std::min(size.x - 240, 1500.0f), size.y - 120};
            card->Place({0.5f, 0.5f}, {0, 0}, cardSize);
            title->Place({0.5f, 0}, {0, 30}, {cardSize.x - 80, 100});
            float textH = portrait ? 300 : 180;
            float tapH = nextTap ? (portrait ? 160.0f : 120.0f) : 0.0f;
            float picH = cardSize.y - 150 - textH - tapH - style::kButtonHeight - 80;
            picture->Place({0.5f, 0}, {0, 140}, {cardSize.x - 80, picH});
            text->Place({0.5f, 0}, {0, 150 + picH}, {cardSize.x - 120, textH});
            if (nextTap) nextTap->Place({0.5f, 0}, {0, 150 + picH + textH}, {cardSize.x - 120, tapH});
            ok->Place({0.5f, 1}, {0, -40}, {520, style::kButtonHeight});
        });
        built.push_back(page);
    }
    controller->list_tutorialScene = built;
    controller->bg_tutorial = backdrop;
    return {screen, controller, backdrop};
}

}  // namespace scenes
