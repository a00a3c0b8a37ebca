// Every card of the real screens (popups, overlays, cards of a screen) at every screen size and
// density the screenshots are made at: the card lies inside the screen and everything it shows
// lies inside the card. And every text they show stands out from the panel it lies on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/button.hpp"
#include "engine/text.hpp"
#include "contrast_ratio.hpp"
#include "engine/image.hpp"
#include "game/result_insight.hpp"
#include "scene_game.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/style.hpp"

namespace {

bool Inside(engine::Rect inner, engine::Rect outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.Right() <= outer.Right() + 0.5f &&
           inner.Bottom() <= outer.Bottom() + 0.5f;
}

void CollectCards(engine::Element* e, std::vector<engine::Element*>& out) {
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        engine::Element* c = e->Child(i);
        if (c->Name() == "card" || c->Name() == "card_result") out.push_back(c);
        CollectCards(c, out);
    }
}

// Shows the card with everything above it, and only its own screen; runs `check`; puts back.
void WithCardShown(Game& g, engine::Element* card, const std::function<void()>& check) {
    engine::Element& root = g.Root();
    engine::Element* screen = card;
    while (screen->Parent() && screen->Parent() != &root) screen = screen->Parent();
    std::vector<std::pair<engine::Element*, bool>> before;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        engine::Element* s = root.Child(i);
        if (s->Name().rfind("canvas_", 0) != 0 && s->Name().rfind("Canvas_", 0) != 0) continue;
        before.push_back({s, s->ActiveSelf()});
        s->SetActive(s == screen);
    }
    for (engine::Element* e = card; e != screen; e = e->Parent()) {
        before.push_back({e, e->ActiveSelf()});
        e->SetActive(true);
    }
    g.f.Frame();
    check();
    for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->SetActive(it->second);
    g.f.Frame();
}

struct Device {
    int w, h;
    float dpi;
};
const Device kDevices[] = {{1920, 1080, 160}, {1920, 1080, 400}, {1080, 1920, 160}, {1080, 1920, 400},
                           {2400, 1080, 160}, {2400, 1080, 400}, {1280, 800, 160},  {1280, 800, 400}};

TEST(PopupLayout, EveryCardFitsTheScreenAndHoldsWhatItShows) {
    for (const Device& d : kDevices) {
        SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " at " + std::to_string(static_cast<int>(d.dpi)));
        Game g(Options(d.w, d.h, d.dpi));
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
        const engine::Vec2 canvas = g.f.GetEngine().CanvasSize();
        const engine::Rect page{0, 0, canvas.x, canvas.y};
        std::vector<engine::Element*> cards;
        CollectCards(&g.Root(), cards);
        ASSERT_GT(cards.size(), 10u);
        for (engine::Element* card : cards) {
            SCOPED_TRACE(card->Path());
            WithCardShown(g, card, [&] {
                const engine::Rect r = card->WorldRect();
                EXPECT_TRUE(Inside(r, page)) << "the card (" << r.w << " x " << r.h << ") is cut by the screen's edge";
                std::vector<engine::Button*> buttons;
                card->GetComponentsInChildren(buttons);
                std::vector<engine::Element*> controls;
                for (auto* b : buttons) {
                    if (!b->element()->IsShown()) continue;
                    EXPECT_TRUE(Inside(b->element()->WorldRect(), r)) << b->element()->Path() << " lies outside its card";
                    controls.push_back(b->element());
                }
                // No control of the card covers another.
                for (size_t i = 0; i < controls.size(); ++i)
                    for (size_t k = i + 1; k < controls.size(); ++k) {
                        if (controls[i]->IsAncestorOf(controls[k]) || controls[k]->IsAncestorOf(controls[i])) continue;
                        const engine::Rect o = controls[i]->WorldRect().Intersect(controls[k]->WorldRect());
                        EXPECT_TRUE(o.w < 1 || o.h < 1) << controls[i]->Path() << " overlaps " << controls[k]->Path();
                    }
                std::vector<engine::Text*> texts;
                card->GetComponentsInChildren(texts);
                for (auto* t : texts) {
                    if (!t->element()->IsShown() || t->PlainText().empty()) continue;
                    EXPECT_TRUE(Inside(t->element()->WorldRect(), r)) << t->element()->Path() << " lies outside its card";
                }
            });
        }
    }
}

// With a stage offered, the result card's three buttons keep their captions at body size:
// one row where each is wide enough, a row each otherwise, and all inside the card.
TEST(PopupLayout, TheResultsThreeButtonsKeepTheirCaptionsAtBodySize) {
    for (const Device& d : kDevices) {
        SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " at " + std::to_string(static_cast<int>(d.dpi)));
        Game g(Options(d.w, d.h, d.dpi));
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
        engine::Element* card = g.Find("canvas_gamePlay/group_result/card_result");
        ASSERT_NE(card, nullptr);
        WithCardShown(g, card, [&] {
            // The game's first frame put its play area back: show the result again.
            g.Find("canvas_gamePlay/group_game")->SetActive(false);
            g.Find(scenes::game_play::kResultPath)->SetActive(true);
            auto* insight = g.Find(scenes::game_play::kResultPath)->GetComponent<game::ResultInsight>();
            insight->label_offerStage->text = "ลองด่านที่ 6";
            insight->btn_offerStage->SetActive(true);
            insight->onOfferChanged();
            g.f.Frame();
            const engine::Rect r = card->WorldRect();
            EXPECT_TRUE(r.y >= -0.5f && r.Bottom() <= g.f.GetEngine().CanvasSize().y + 0.5f);
            std::vector<engine::Element*> buttons;
            for (const char* name : {"btn_offerStage", "btn_StartGameWithSameStage", "btn_MoveToNextStage_canvas_mainMenu"})
                buttons.push_back(card->FindChild(name));
            for (size_t i = 0; i < buttons.size(); ++i) {
                ASSERT_TRUE(buttons[i] && buttons[i]->IsShown());
                const engine::Rect b = buttons[i]->WorldRect();
                SCOPED_TRACE(buttons[i]->Name());
                EXPECT_TRUE(Inside(b, r)) << "outside the card";
                EXPECT_GE(b.w, scenes::style::kWideButton) << "too narrow for a caption at body size";
                auto* caption = buttons[i]->GetComponentInChildren<engine::Text>();
                ASSERT_NE(caption, nullptr);
                EXPECT_GE(caption->minFontSize, scenes::style::kBody);
                for (size_t k = i + 1; k < buttons.size(); ++k) {
                    const engine::Rect o = buttons[k]->WorldRect().Intersect(b);
                    EXPECT_TRUE(o.w < 1 || o.h < 1) << "overlaps " << buttons[k]->Name();
                }
                // Clear of the plain-word line above them.
                const engine::Rect o = card->FindChild("label_resultInsight")->WorldRect().Intersect(b);
                EXPECT_TRUE(o.w < 1 || o.h < 1) << "covers the plain-word line";
            }
        });
    }
}

// The colour of the panel right behind a label: the nearest plain, opaque panel under its
// middle, on its element or above. None where it lies on a picture or a bar's fill, which the
// looks' own table covers.
bool PanelBehind(engine::Element* label, engine::Color& out) {
    const engine::Vec2 middle = label->WorldRect().Center();
    for (engine::Element* e = label; e; e = e->Parent()) {
        std::vector<engine::Image*> images;
        for (const auto& c : e->Components())
            if (auto* img = dynamic_cast<engine::Image*>(c.get())) images.push_back(img);
        for (auto it = images.rbegin(); it != images.rend(); ++it) {
            engine::Image* img = *it;
            if (img->type == engine::ImageType::Filled) return false;
            const bool panel = !img->sprite || img->sprite->name == "rounded_rect" || img->sprite->name == "circle";
            if (!panel) return false;
            const engine::Rect r = e->WorldRect();
            if (img->color->a < 0.99f || middle.x < r.x || middle.x > r.Right() || middle.y < r.y || middle.y > r.Bottom())
                continue;
            out = img->color;
            return true;
        }
    }
    return false;
}

TEST(Contrast, EveryTextOnTheScreensStandsOutFromThePanelBehindIt) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
    std::vector<engine::Element*> views;
    for (size_t i = 0; i < g.Root().ChildCount(); ++i)
        if (g.Root().Child(i)->Name().rfind("canvas_", 0) == 0) views.push_back(g.Root().Child(i));
    CollectCards(&g.Root(), views);
    size_t checked = 0;
    for (engine::Element* view : views) {
        WithCardShown(g, view, [&] {
            std::vector<engine::Text*> texts;
            view->GetComponentsInChildren(texts);
            for (auto* t : texts) {
                if (!t->element()->IsShown() || t->PlainText().empty()) continue;
                engine::Color back;
                if (!PanelBehind(t->element(), back)) continue;
                for (const auto& run : t->Runs()) {
                    // A run in the very colour of its panel is hidden on purpose (the dots that
                    // keep their room while they count up).
                    if (run.color == back) continue;
                    const double r = Ratio(run.color, back);
                    EXPECT_GE(r, scenes::style::kTextContrast)
                        << t->element()->Path() << " (\"" << t->PlainText() << "\"): " << r << ":1";
                }
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 50u);
}

}  // namespace
