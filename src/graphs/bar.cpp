// The bar widget's values and their text.
#include "graphs/bar.hpp"

#include <algorithm>
#include <cmath>

#include "culture/number_format.hpp"

namespace graphs {

std::string Bar::FormatValue(float value) {
    return culture::FormatNumber(value, std::fmod(value, 1.0f) == 0.0f ? "N0" : "N1");
}

void Bar::SetCorrectValue(float value) {
    value_correctScore = value;
    if (label_score_correct) label_score_correct->text = FormatValue(value);
}

void Bar::SetInCorrectValue(float value) {
    value_incorrectScore = value;
    if (label_score_incorrect) label_score_incorrect->text = FormatValue(value);
}

void Bar::PlaceValueLabels(float correct, float incorrect, float x) {
    correctPart_ = correct;
    incorrectPart_ = incorrect;
    labelsX_ = x;
    labelsPlaced_ = true;
    PlaceValueLabels();
}

// The bar's height is known only once its row has laid it out: its labels' room is measured again.
void Bar::OnShow() {
    if (labelsPlaced_) PlaceValueLabels();
}

void Bar::OnFirstFrame() {
    if (labelsPlaced_) PlaceValueLabels();
}

void Bar::OnResize() {
    if (labelsPlaced_) PlaceValueLabels();
}

namespace {
// How far a label's box reaches past its part of the bar, so that a thin part still holds a
// line of its text.
float Growth(const engine::Text& label, float part) {
    const engine::Element* parent = label.element()->Parent();
    const float height = parent ? parent->Size().y : 0.0f;
    return std::max(0.0f, label.fontSize * 1.25f - part * height);
}
}  // namespace

void Bar::PlaceValueLabels() {
    // Layout units grow downwards: the correct label covers the lower part of the bar, the
    // incorrect one the upper, each reaching one unit above its box.
    if (label_score_correct) {
        engine::Element* l = label_score_correct->element();
        l->SetAnchors({0.0f, 1.0f - correctPart_}, {1.0f, 1.0f});
        l->SetOffsetMin({labelsX_, -1.0f - Growth(*label_score_correct, correctPart_)});
        l->SetOffsetMax({labelsX_, 0.0f});
        l->SetActive(correctPart_ > 0.0f);
    }
    if (label_score_incorrect) {
        engine::Element* l = label_score_incorrect->element();
        l->SetAnchors({0.0f, 0.0f}, {1.0f, incorrectPart_});
        l->SetOffsetMin({labelsX_, -1.0f});
        l->SetOffsetMax({labelsX_, Growth(*label_score_incorrect, incorrectPart_)});
        l->SetActive(incorrectPart_ > 0.0f);
    }
}

}  // namespace graphs
