// The bar widget's values and their text.
#include "graphs/bar.hpp"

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

}  // namespace graphs
