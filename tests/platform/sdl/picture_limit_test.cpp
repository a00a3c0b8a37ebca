// Pictures past 4096 pixels a side are refused from their header, before any decoding.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/fixture.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace {

namespace fs = std::filesystem;

// A real picture of that size, as PNG or JPEG.
fs::path Picture(const fs::path& folder, int w, int h, bool jpeg) {
    const fs::path file = folder / (std::to_string(w) + "x" + std::to_string(h) + (jpeg ? ".jpg" : ".png"));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF336699u);
    EXPECT_EQ(jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return file;
}

TEST(PictureLimit, PicturesPast4096ASideAreRefusedAndLoggedOnceByName) {
    engine::testing::Fixture f;
    platform::SdlResources resources(f.DataFolder());
    struct Case {
        int w, h;
        bool jpeg;
        bool loads;
    };
    for (const Case& c : {Case{4096, 1, false, true}, Case{1, 4096, true, true}, Case{4097, 1, false, false},
                          Case{1, 4097, false, false}, Case{4097, 1, true, false}, Case{1, 4097, true, false}}) {
        const fs::path file = Picture(f.DataFolder(), c.w, c.h, c.jpeg);
        SCOPED_TRACE(file.filename().string());
        int w = 0, h = 0;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_TRUE(platform::SdlResources::ReadPictureSize(bytes, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        f.ClearLog();
        const std::string asset = file.filename().string();  // under the store's root
        for (int i = 0; i < 3; ++i) EXPECT_EQ(resources.Surface(asset) != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(f.LogLines().empty());
        } else {
            ASSERT_EQ(f.LogLines().size(), 1u);
            EXPECT_EQ(f.LogLines()[0], "Picture " + asset + " not loaded: " + std::to_string(c.w) + " x " +
                                           std::to_string(c.h) + " is larger than 4096 x 4096");
        }
    }

    // A header that claims 16000 x 16000 is refused without reading further.
    const fs::path huge = f.DataFolder() / "huge.png";
    std::ofstream(huge, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x3e\x80\0\0\x3e\x80", 24);
    f.ClearLog();
    EXPECT_EQ(resources.Surface("huge.png"), nullptr);
    ASSERT_EQ(f.LogLines().size(), 1u);
    EXPECT_EQ(f.LogLines()[0], "Picture huge.png not loaded: 16000 x 16000 is larger than 4096 x 4096");
}

}  // namespace

namespace {

bool UnderASanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    return false;
}

// A decoder that fails by throwing (here: no memory for a picture file that says it is a
// terabyte long) gives a missing picture and one line, not the end of the game.
TEST(PictureLimit, ADecoderThatThrowsGivesAMissingPictureAndOneLine) {
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = -1;
    overcommit >> mode;
    if (UnderASanitizer() || mode == 1) GTEST_SKIP() << "a terabyte is not refused here";
    engine::testing::Fixture f;
    platform::SdlResources resources(f.DataFolder());
    const fs::path file = f.DataFolder() / "huge.png";
    { std::ofstream(file).put('x'); }
    fs::resize_file(file, std::uintmax_t{1} << 40);  // sparse: costs no disk
    f.ClearLog();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(resources.Surface("huge.png"), nullptr);
    ASSERT_EQ(f.LogLines().size(), 1u);
    EXPECT_TRUE(f.LogLines()[0].starts_with("Picture huge.png not loaded: ")) << f.LogLines()[0];
    fs::remove(file);
}

}  // namespace
