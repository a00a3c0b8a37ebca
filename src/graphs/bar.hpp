// One stacked bar of a graph: a correct and an incorrect segment, each with its value label.
#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace graphs {

class Bar : public engine::Component {
public:
    // Set when the bar template is built.
    engine::Image* img_barCorrect = nullptr;
    engine::Image* img_barIncorrect = nullptr;
    engine::Text* label_score_correct = nullptr;
    engine::Text* label_score_incorrect = nullptr;
    engine::Text* label_stage = nullptr;  // the stage a game was played on; may be left unset
    // The last values given to SetCorrectValue and SetInCorrectValue.
    float value_correctScore = 0.0f;
    float value_incorrectScore = 0.0f;

    // Store the value and show it: "N0" when it is whole, "N1" otherwise (7 → "7", 7.5 → "7.5").
    void SetCorrectValue(float value);
    void SetInCorrectValue(float value);

    static std::string FormatValue(float value);

    // Puts each value label over its part of the bar: the correct one over the lower `correct`
    // of its height, the incorrect one over the upper `incorrect`, both moved `x` sideways. A
    // part too thin for a line of its label reaches into the other part; an empty part shows
    // no label. Done again when the bar is shown, laid out and changes size.
    void PlaceValueLabels(float correct, float incorrect, float x);
    void OnShow() override;
    void OnFirstFrame() override;
    void OnResize() override;

private:
    void PlaceValueLabels();
    float correctPart_ = 0.0f, incorrectPart_ = 0.0f, labelsX_ = 0.0f;
    bool labelsPlaced_ = false;
};

// Templates build a fresh subtree under a parent and return its root (or the bar on it).
using BarTemplate = std::function<Bar*(engine::Element& parent)>;
using ElementTemplate = std::function<engine::Element*(engine::Element& parent)>;

}  // namespace graphs
