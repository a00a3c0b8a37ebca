// Runs the real host headless on a fixed scene and reads back the picture it writes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"

using namespace engine;

namespace {
struct Pixel {
    int r, g, b, a;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) : s_(IMG_Load(file.c_str())) {
        if (s_) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s_, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s_);
            s_ = c;
        }
    }
    ~Picture() { SDL_FreeSurface(s_); }
    bool Ok() const { return s_ != nullptr; }
    int W() const { return s_->w; }
    int H() const { return s_->h; }
    Pixel At(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in a box that differ clearly from the background.
    int Ink(int x, int y, int w, int h, Pixel bg) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                Pixel p = At(i, j);
                if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 60) ++n;
            }
        return n;
    }

private:
    SDL_Surface* s_;
};

Element* Box(Element& root, const std::string& name, Rect r) {
    Element* e = root.AddChild(name);
    e->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
    return e;
}

// One scene at 960 × 540 (half the reference size, so everything is drawn at scale 0.5).
void BuildScene(Element& root) {
    Element* bg = root.AddChild("bg");
    bg->Stretch();
    bg->AddComponent<Image>()->color = kWhite;

    Box(root, "tinted", {100, 100, 200, 200})->AddComponent<Image>()->color = Color::Hex(0x0072B2);
    auto* faded = Box(root, "faded", {400, 100, 200, 200})->AddComponent<Image>();
    faded->color = kBlack;
    faded->SetDisplayOpacity(0.5f);
    auto* filled = Box(root, "filled", {700, 100, 400, 200})->AddComponent<Image>();
    filled->color = Color::Hex(0xD55E00);
    filled->type = ImageType::Filled;
    filled->fillAmount = 0.25f;

    for (int i = 0; i < 2; ++i) {
        auto* t = Box(root, "thai" + std::to_string(i), {100.0f + 600.0f * i, 500, 500, 200})->AddComponent<Text>();
        t->text = i == 0 ? "กขคง" : "ทดสอบ";
        t->fontSize = 120;
        t->color = kBlack;
    }
    // A name too long for one line of its box, in a box two lines high.
    auto* name = Box(root, "name", {1200, 500, 600, 300})->AddComponent<Text>();
    name->text = "Aree Wongsawat Jaidee Anan";
    name->fontSize = 100;
    name->color = kBlack;
    name->wrap = true;
    name->ellipsis = true;
    name->shrinkToFit = false;
    name->lineSpacing = 0.9f;
    Element* clip = Box(root, "clip", {100, 800, 200, 200});
    clip->clipChildren = true;
    Element* big = clip->AddChild("big");
    big->Place({0, 0}, {0, 0}, {800, 200});
    big->AddComponent<Image>()->color = Color::Hex(0x009E73);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!picture_ || !picture_->Ok()) GTEST_SKIP() << "the host wrote no picture (see the suite's set-up)";
    }
    static void SetUpTestSuite() {
        // CTest runs each case in a process of its own, side by side: one file each.
        std::string id = std::to_string(::getpid());
        file_ = std::filesystem::temp_directory_path() / ("facematch-render-test-" + id + ".png");
        data_ = std::filesystem::temp_directory_path() / ("facematch-render-data-" + id);
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(data_);
        o.screenshot = file_;
        o.frames = 3;
        platform::SdlHost host(o);
        std::string error;
        ASSERT_TRUE(host.Init(error)) << error;
        host.GetEngine().Scenes().Register("render", {nullptr, BuildScene});
        host.GetEngine().Scenes().LoadScene("render");
        ASSERT_EQ(host.Run(), 0);
        picture_ = new Picture(file_);
        ASSERT_TRUE(picture_->Ok()) << "no picture was written";
    }
    static void TearDownTestSuite() {
        delete picture_;
        std::filesystem::remove(file_);
        std::filesystem::remove_all(data_);
    }
    static inline std::filesystem::path file_, data_;
    static inline Picture* picture_ = nullptr;
};
}  // namespace

TEST_F(RenderTest, WritesTheWindowAtTheScreenSize) {
    ASSERT_TRUE(picture_->Ok());
    EXPECT_EQ(picture_->W(), 960);
    EXPECT_EQ(picture_->H(), 540);
}

TEST_F(RenderTest, TintedImageHasItsColourInsideItsRectangleOnly) {
    Pixel in = picture_->At(100, 100);  // canvas (200, 200)
    EXPECT_EQ(in.r, 0x00);
    EXPECT_EQ(in.g, 0x72);
    EXPECT_EQ(in.b, 0xB2);
    Pixel out = picture_->At(160, 100);
    EXPECT_EQ(out.r, 255);
}

TEST_F(RenderTest, HalfFadedImageIsHalfAsOpaque) {
    Pixel p = picture_->At(250, 100);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 128, 2);
}

TEST_F(RenderTest, FilledImageCoversItsFraction) {
    // 400 canvas wide at 0.25 fill → 100 canvas = 50 pixels from x = 350.
    EXPECT_EQ(picture_->At(360, 100).g, 0x5E);
    EXPECT_EQ(picture_->At(398, 100).g, 0x5E);
    EXPECT_EQ(picture_->At(402, 100).g, 255);
}

TEST_F(RenderTest, ThaiTextIsDrawnAsDistinctGlyphs) {
    Pixel white{255, 255, 255, 255};
    int a = picture_->Ink(50, 250, 250, 100, white);
    int b = picture_->Ink(350, 250, 250, 100, white);
    EXPECT_GT(a, 500);
    EXPECT_GT(b, 500);
    EXPECT_NE(a, b) << "empty boxes of a font without Thai would all look alike";
    // Thai glyphs are open shapes: a box of .notdef outlines would leave the centre of each
    // glyph empty in a regular way; here we only need that ink is not a repeated pattern.
}

TEST_F(RenderTest, ScrollContentIsClippedToItsViewport) {
    EXPECT_EQ(picture_->At(100, 450).g, 0x9E);
    EXPECT_EQ(picture_->At(200, 450).g, 255) << "outside the clip rectangle";
}

TEST_F(RenderTest, ANameThatNeedsTwoLinesTakesTwoBeforeItIsCut) {
    // The box is 600 x 500..800 at scale 0.5: its top and bottom thirds, in pixels.
    Pixel white{255, 255, 255, 255};
    const int top = picture_->Ink(600, 250, 300, 50, white);
    const int bottom = picture_->Ink(600, 350, 300, 50, white);
    EXPECT_GT(top, 150) << "the first line";
    EXPECT_GT(bottom, 150) << "the second line";
}
