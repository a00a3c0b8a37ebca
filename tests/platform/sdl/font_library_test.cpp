// The one font of each weight, brought to each size asked for, measures and draws as the font
// file opened at that size does.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sdl/font_library.hpp"

namespace {

struct Measure {
    int w = 0, h = 0, skip = 0;
    bool operator==(const Measure&) const = default;
};

Measure Of(TTF_Font* font, const char* text) {
    Measure m;
    TTF_SizeUTF8(font, text, &m.w, &m.h);
    m.skip = TTF_FontLineSkip(font);
    return m;
}

}  // namespace

TEST(FontLibrary, EachSizeMeasuresAsTheFileOpenedAtThatSize) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        platform::FontLibrary fonts;
        if (!fonts.Ok()) GTEST_SKIP() << "no font covering Thai and Latin here";
        struct Case {
            int px;
            bool thai;
            const char* text;
        };
        // Sizes up and down and back, as labels shrinking to fit ask for them, in both scripts.
        const Case cases[] = {{43, false, "Back to menu"}, {39, false, "Back to menu"}, {35, true, "กลับไปที่เมนู"},
                              {72, true, "น้ำที่ใส"},      {43, false, "Back to menu"}, {12, false, "Correct: 7"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.px) + " " + c.text);
            TTF_Font* fresh = TTF_OpenFont(fonts.RegularFile().c_str(), c.px);
            ASSERT_NE(fresh, nullptr);
            TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
            TTF_SetFontScriptName(fresh, c.thai ? "Thai" : "Latn");
            TTF_Font* shared = fonts.Get(c.px, false, c.thai);
            ASSERT_NE(shared, nullptr);
            EXPECT_EQ(Of(shared, c.text), Of(fresh, c.text));
            // The drawn glyphs too, pixel for pixel.
            SDL_Surface* a = TTF_RenderUTF8_Blended(shared, c.text, {0, 0, 0, 255});
            SDL_Surface* b = TTF_RenderUTF8_Blended(fresh, c.text, {0, 0, 0, 255});
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->w, b->w);
            ASSERT_EQ(a->h, b->h);
            bool same = true;
            for (int y = 0; y < a->h && same; ++y)
                same = std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                   static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) == 0;
            EXPECT_TRUE(same);
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
            TTF_CloseFont(fresh);
        }
    }
    TTF_Quit();
}
