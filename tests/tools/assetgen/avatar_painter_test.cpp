// Avatars and sprites: enough distinct names, round avatars, PNG files that keep their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "avatar_painter.hpp"
#include "icon_painter.hpp"
#include "png_file.hpp"

namespace assetgen {
namespace {

TEST(AvatarPainter, TwelveOrMoreDistinctRoundAvatars) {
    const std::vector<std::string>& names = AvatarPainter::Names();
    EXPECT_GE(names.size(), 12u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        Canvas c(64, 64);
        // The scale of 0.25 brings a drawing of 256 units down to the 64 pixel canvas. The centre
        // must then be opaque and the corner empty for each name.
        ASSERT_TRUE(AvatarPainter::Draw(Painter(c, Affine::Scaling(0.25, 0.25)), name)) << name;
        EXPECT_FLOAT_EQ(c.At(32, 32).a, 1.0f) << name;
        EXPECT_FLOAT_EQ(c.At(1, 1).a, 0.0f) << name;  // outside the disc
    }
    Canvas c(64, 64);
    // An unknown name is reported by the return value, which is why the loops here assert on Draw.
    EXPECT_FALSE(AvatarPainter::Draw(Painter(c), "unicorn"));
}

TEST(IconPainter, IconsArePureWhiteOnTransparent) {
    for (const std::string& name : IconPainter::Names()) {
        Canvas c(128, 128);
        ASSERT_TRUE(IconPainter::Draw(Painter(c), name)) << name;
        int covered = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const Colour px = c.At(x, y);
                // Uncovered pixels are skipped because their colour is not part of the picture.
                // Soft edge pixels do count and must be white too, with only their alpha lowered.
                if (px.a <= 0.0f) continue;
                ++covered;
                ASSERT_GT(px.r, 0.999f) << name;
                ASSERT_GT(px.g, 0.999f) << name;
                ASSERT_GT(px.b, 0.999f) << name;
            }
        // Guards against an icon that draws next to nothing: 16384 / 20 is 819 in whole numbers,
        // so at least 820 pixels must be touched.
        EXPECT_GT(covered, 128 * 128 / 20) << name;
    }
}

TEST(PngFile, RoundTripKeepsPixelsWithAndWithoutAlpha) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "assetgen_png_test.png";
    // The disc is opaque in both passes, so the 0.5 pass holds two alpha values in one image. Each
    // pass writes the same path again.
    for (float alpha : {1.0f, 0.5f}) {
        Canvas c(16, 8);
        c.Clear(Colour::Hex(0x336699, alpha));
        Painter(c).Fill(Path().AddCircle({8, 4}, 3), Colour::Hex(0xFFCC00));
        ASSERT_TRUE(WritePng(c, path.string()));
        const std::optional<Canvas> back = ReadPng(path.string());
        ASSERT_TRUE(back.has_value());
        // Compared as 8-bit values, since a PNG written from float colours can only return what
        // survives that rounding.
        EXPECT_EQ(back->ToRgba8(), c.ToRgba8()) << alpha;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace assetgen
