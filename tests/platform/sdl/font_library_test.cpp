// The one font object per weight, set to each size asked for, draws as a font opened at that size.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/font_library.hpp"

namespace {

// Draws each case's text twice, with the font the library hands out and with a font opened fresh
// at that size, and compares metrics and pixels. One FontLibrary serves the whole list of cases,
// so anything an earlier size leaves behind shows up as a difference in a later case. SDL_ttf runs
// from SetUp to TearDown; the library is a local of the test body, so it is gone before TTF_Quit.
class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

// What a label is made of: its size, line height and pixels.
struct Drawn {
    int w = 0, h = 0, skip = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool operator==(const Drawn&) const = default;
};

Drawn Draw(TTF_Font* font, const std::string& text, bool thai) {
    Drawn d;
    // Set on every draw, so both fonts use the same script whatever an earlier case left on the
    // shared one.
    TTF_SetFontScriptName(font, thai ? "Thai" : "Latn");
    TTF_SizeUTF8(font, text.c_str(), &d.w, &d.h);
    d.skip = TTF_FontLineSkip(font);
    d.height = TTF_FontHeight(font);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 40, 60, 255});
    // A failed render keeps its metrics but has no pixels, so it differs from a render that
    // worked.
    if (!s) return d;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        // Copies four bytes per pixel and leaves out the padding that pitch may add: a row 10
        // pixels wide gives 40 bytes.
        d.pixels.insert(d.pixels.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return d;
}

TEST_F(FontLibraryTest, ASizeAskedForAfterOthersDrawsAsAFontOpenedAtThatSize) {
    platform::FontLibrary fonts;
    if (!fonts.Ok()) GTEST_SKIP() << "no font covering Thai and Latin here";
    struct Case {
        int size;
        bool bold;
        const char* text;
    };
    // Sizes in the order a shrinking label and its neighbours ask for them, back and forth.
    const std::vector<Case> cases = {
        {43, false, "Loading: 45.60 %"},
        {23, false, "Change profile"},
        {21, false, "Change profile"},
        {17, false, "Change profile"},
        {56, true, "Choose a stage"},
        {35, true, "Stage 1"},
        {26, true, "Stage 1"},
        {43, false, "Player 1"},
        {29, false, "เลือกภาษาที่ต้องการ น้ำ"},
        {12, true, "ภาษาไทย 2563"},
        {600, false, "A"},
        {23, false, "Profile"},
    };
    for (const Case& c : cases) {
        const bool thai = platform::HasThai(c.text);
        TTF_Font* shared = fonts.Get(c.size, c.bold, thai);
        ASSERT_NE(shared, nullptr) << c.size;
        const Drawn got = Draw(shared, c.text, thai);
        TTF_Font* fresh = TTF_OpenFont(fonts.FileOf(c.bold).c_str(), c.size);
        ASSERT_NE(fresh, nullptr);
        // A newly opened font starts with normal hinting, which would give other pixels than light
        // hinting.
        TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
        const Drawn want = Draw(fresh, c.text, thai);
        TTF_CloseFont(fresh);
        // Keeps two empty drawings from passing as equal.
        EXPECT_GT(want.w, 0) << c.text;
        EXPECT_TRUE(got == want) << c.size << (c.bold ? " bold " : " regular ") << c.text << ": " << got.w << "x" << got.h
                                 << " against " << want.w << "x" << want.h;
    }
}

}  // namespace
