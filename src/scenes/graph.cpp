// The results screen: the time range choice, the legend and the area where bars are drawn.
#include "engine/dropdown.hpp"
#include "localization/localized_dropdownlist.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

// Builds the static element tree of the results screen under the given root and returns its top
// element. The time range dropdown, two legend rows and the clipped graph card with its "no
// records" text are created first, without positions for the outer blocks. A single orientation
// callback then places those blocks from the screen size, each row's top derived from the one
// above it.
engine::Element* BuildGraphScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, "canvas_graph");
    BackButton(screen, "btn_MoveToPreviousStage");
    Title(screen, "graph_title");

    engine::Element* range = Node(screen, "dp_selectTimeRange");
    Panel(range, style::kCard, true, 28);
    auto* dropdown = range->AddComponent<engine::Dropdown>();
    engine::Element* caption = Node(range, "label");
    // The right inset of 90 keeps the caption clear of the arrow, which takes up 24 + 56 = 80
    // units at that edge.
    caption->Stretch(32, 0, 90, 0);
    dropdown->captionText = Label(caption, style::kBody, style::kInk, engine::TextAlign::Left);
    engine::Element* arrow = Node(range, "icon");
    arrow->Place({1, 0.5f}, {-24, 0}, {56, 56});
    Icon(arrow, "play", style::kInk);
    arrow->SetLocalScale({1, 1});
    range->AddComponent<localization::LocalizedDropdownlist>()->list_key = {"graph_dropdown_day", "graph_dropdown_week",
                                                                          "graph_dropdown_month"};

    // Returns the row unplaced, since its position depends on the orientation; the text starts at
    // 76, a 20 unit gap after the 56 wide swatch.
    auto legend = [&](const std::string& name, engine::Color c, const std::string& key) {
        engine::Element* l = Node(screen, name);
        engine::Element* swatch = Node(l, "swatch");
        swatch->Place({0, 0.5f}, {0, 0}, {56, 56});
        Panel(swatch, c, true, 12);
        engine::Element* text = Node(l, "label");
        text->Stretch(76, 0, 0, 0);
        KeyLabel(text, key, style::kBody, style::kInk, engine::TextAlign::Left);
        return l;
    };
    engine::Element* correct = legend("legend_correct", style::kBlue, "graph_legend_correct");
    engine::Element* incorrect = legend("legend_incorrect", style::kOrange, "graph_legend_incorrect");

    engine::Element* area = Node(screen, "group_graph");
    Panel(area, style::kCard, true, 40);
    area->clipChildren = true;
    engine::Element* empty = Node(area, "label_noRecords");
    empty->Stretch(80, 80, 80, 80);
    KeyLabel(empty, "graph_noRecords", style::kBody, style::kInkSoft)->wrap = true;

    // Captures the element pointers by value, so the callback does not depend on this function's
    // locals.
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        float top = portrait ? 230 : 210;
        range->Place({0, 0}, {m, top}, {portrait ? size.x - 2 * m : 560, style::kButtonHeight - 20});
        float ly = portrait ? top + 170 : top + 30;
        float lx = portrait ? m : 680;
        correct->Place({0, 0}, {lx, ly}, {380, 80});
        incorrect->Place({0, 0}, {lx + 420, ly}, {380, 80});
        // Portrait stacks the rows: top 230, legend 400, graph 530. Landscape puts the legend
        // beside the dropdown, at 240, and the graph at 390.
        float gy = portrait ? ly + 130 : top + 180;
        area->Place({0, 0}, {m, gy}, {size.x - 2 * m, size.y - gy - m});
    });
    return screen;
}

}  // namespace scenes
