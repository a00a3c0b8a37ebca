// A text label; "<color=#RRGGBB>…</color>" and named colours mark coloured runs.
#pragma once

#include <string>
#include <tuple>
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

    std::string text;
    float fontSize = 48.0f;  // canvas units
    Color color = kBlack;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool wrap = true;          // break lines at word boundaries to fit the width
    bool shrinkToFit = false;  // make the font smaller until the text fits the rectangle
    float minFontSize = 20.0f;
    float lineSpacing = 1.0f;
    bool caret = false;  // an input field's caret, drawn after the text
    // One line: text wider than the rectangle is cut and ends in "…" (names, which can be long).
    // With wrap, as many lines as the rectangle holds, the last one cut in the middle.
    bool ellipsis = false;
    // Colour tags are read as markup; off for text a player typed, which is shown as written.
    bool richText = true;

    // The text split at colour tags; unknown or broken tags are shown as written.
    std::vector<Run> Runs() const;
    // The text without its tags: what the player reads.
    std::string PlainText() const;

    static bool ParseColor(std::string_view spec, Color& out);

    bool VisualShown() const override { return IsShown(); }
    bool TakeVisualChange() override;

private:
    // What was shown when the engine last asked, to tell a change from a rewrite of the same.
    struct Seen {
        std::string text;
        Color color;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0;
        TextAlign alignment = TextAlign::Center;
        bool bold = false, wrap = false, shrinkToFit = false, caret = false;
    };
    // The fields that decide what is seen, of the label or of what it showed last.
    template <class T>
    static auto SeenFields(T& t) {
        return std::tie(t.text, t.color, t.fontSize, t.minFontSize, t.lineSpacing, t.alignment, t.bold, t.wrap,
                        t.shrinkToFit, t.caret);
    }
    Seen seen_;
    bool seenOnce_ = false;
};

}  // namespace engine
