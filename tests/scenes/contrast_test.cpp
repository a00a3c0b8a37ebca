// The looks of style.hpp hold the contrast they promise: every text at least 7:1 on what lies
// behind it, every bar at least 3:1 on its panel, computed from the colours themselves.
#include <gtest/gtest.h>

#include "contrast_ratio.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace {

using engine::Color;
namespace style = scenes::style;

TEST(Contrast, TheRatioIsTheUsualOne) {
    struct Case {
        uint32_t a, b;
        double ratio;
    } cases[] = {
        {0xFFFFFF, 0x000000, 21.0}, {0xFFFFFF, 0xFFFFFF, 1.0}, {0x1B1B1B, 0xD55E00, 4.45},  // ink on the old danger colour
        {0xFFFFFF, 0x006B4F, 6.53},                                                         // white on the old green
        {0x56B4E9, 0xFFFFFF, 2.31},                                                         // the old correct bar on white
    };
    for (const Case& c : cases) EXPECT_NEAR(Ratio(Color::Hex(c.a), Color::Hex(c.b)), c.ratio, 0.01) << std::hex << c.a;
}

TEST(Contrast, EveryPairingOfTheLooksHoldsItsFigure) {
    for (const style::Pairing& p : style::kPairings)
        EXPECT_GE(Ratio(p.front, p.back), p.least) << p.what << ": " << Ratio(p.front, p.back) << ":1";
}

TEST(Contrast, EveryButtonLooksCaptionReads) {
    using scenes::ButtonLook;
    for (ButtonLook look : {ButtonLook::Primary, ButtonLook::Secondary, ButtonLook::Same, ButtonLook::Different,
                            ButtonLook::Quiet, ButtonLook::Danger}) {
        double r = Ratio(scenes::LookText(look), scenes::LookBackground(look));
        EXPECT_GE(r, style::kTextContrast) << "button look " << static_cast<int>(look) << ": " << r << ":1";
    }
}

TEST(Contrast, EveryStageBadgeReads) {
    for (int stage = 1; stage <= 6; ++stage) {
        double r = Ratio(style::kOnDark, style::StageColor(stage));
        EXPECT_GE(r, style::kTextContrast) << "stage " << stage << ": " << r << ":1";
    }
}

}  // namespace
