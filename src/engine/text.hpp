// A text label; "<color=#RRGGBB>…</color>" and named colours mark coloured runs.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/watched_visual.hpp"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component, public WatchedVisual {
public:
    struct Run {
        std::string text;
        Color color;
    };

    // Every field is reported to the engine when it changes (see VisualField).
    VisualField<std::string> text{this};
    VisualField<float> fontSize{this, 48.0f};  // canvas units
    VisualField<Color> color{this, kBlack};
    VisualField<TextAlign> alignment{this, TextAlign::Center};
    VisualField<bool> bold{this, false};
    VisualField<bool> wrap{this, true};          // break lines at word boundaries to fit the width
    VisualField<bool> shrinkToFit{this, false};  // make the font smaller until the text fits the rectangle
    VisualField<float> minFontSize{this, 20.0f};
    VisualField<float> lineSpacing{this, 1.0f};
    VisualField<bool> caret{this, false};  // an input field's caret, drawn after the text
    // One line: text wider than the rectangle is cut and ends in "…" (names, which can be long).
    // With wrap, as many lines as the rectangle holds, the last one cut in the middle.
    VisualField<bool> ellipsis{this, false};
    // Colour tags are read as markup; off for text a player typed, which is shown as written.
    VisualField<bool> richText{this, true};

    // The text split at colour tags; unknown or broken tags are shown as written.
    std::vector<Run> Runs() const;
    // The text without its tags: what the player reads.
    std::string PlainText() const;

    static bool ParseColor(std::string_view spec, Color& out);

    bool VisualShown() const override { return IsShown(); }
};

}  // namespace engine
