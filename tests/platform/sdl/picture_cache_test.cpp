// Memory held for pictures: reduced copies without the whole picture, decoded pixels let go once
// a texture holds them, picture textures kept within their budget and made again the same, and a
// screen's textures made over frames before it is drawn.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void WritePicture(const fs::path& file, int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("facematch-picture-cache-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "pics");
        // Pictures of 1024 x 1024: 4 MB each as a texture; the folder lists them in its index.
        {
            std::ofstream index(root_ / "assets" / "index.txt");
            for (int i = 0; i < kPictures; ++i) {
                WritePicture(root_ / "assets" / "pics" / ("p" + std::to_string(i) + ".png"), 1024, 1024,
                             0xFF000000u | static_cast<uint32_t>(i * 0x10203));
                index << "pics/p" << i << ".png\n";
            }
            // Patterned, so that a picture made again from the wrong pixels, or reduced another
            // way, shows.
            for (int i = 0; i < 2; ++i) {
                SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
                for (int y = 0; y < p->h; ++y)
                    for (int x = 0; x < p->w; ++x)
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(p->pixels) + y * p->pitch)[x] =
                            static_cast<uint32_t>((x * 7 + y * (3 + i)) % 256) << 24 | static_cast<uint32_t>(x % 256) << 16 |
                            static_cast<uint32_t>(y % 256) << 8 | static_cast<uint32_t>(i * 200);
                IMG_SavePNG(p, (root_ / "assets" / "pics" / ("pattern" + std::to_string(i) + ".png")).c_str());
                SDL_FreeSurface(p);
                index << "pics/pattern" << i << ".png\n";
            }
        }
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(root_ / "data");
        o.assets = root_ / "assets";
        host_ = std::make_unique<platform::SdlHost>(o);
        std::string error;
        ASSERT_TRUE(host_->Init(error)) << error;
        sdltest::LoadScreenScene(*host_, "pictures", screen_);
        Draw();
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(root_);
    }
    Image* Show(int picture, Vec2 size) { return Show("p" + std::to_string(picture), {0, 0}, size); }
    Image* Show(const std::string& picture, Vec2 at, Vec2 size) {
        Element* e = screen_->AddChild(picture);
        e->Place({0, 0}, at, size);
        auto* img = e->AddComponent<Image>();
        img->sprite = Resources().LoadSprite("pics/" + picture);
        return img;
    }
    // The screen as PNG bytes.
    std::string Shot() {
        Draw();
        const fs::path file = root_ / "shot.png";
        EXPECT_TRUE(host_->SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Clear() {
        for (size_t i = 0; i < screen_->ChildCount(); ++i) screen_->Child(i)->Destroy();
        Draw();
    }
    void Draw() {
        host_->GetEngine().Frame(1.0f / 60.0f);
        host_->Renderer().Draw(host_->GetEngine());
    }
    static constexpr int kPictures = 12;
    static constexpr size_t kWhole = 1024u * 1024u * 4u;
    fs::path root_;
    std::unique_ptr<platform::SdlHost> host_;
    Element* screen_ = nullptr;
};

}  // namespace

TEST_F(PictureCache, APictureDrawnSmallIsKeptOnlyAsItsReducedCopy) {
    Show(0, {200, 200});  // 100 x 100 pixels on the screen
    Draw();
    EXPECT_EQ(host_->Renderer().PictureBytes(), 100u * 100u * 4u);
    EXPECT_EQ(host_->Assets().DecodedBytes(), 0u) << "the decoded pixels went once the copy was made";
}

TEST_F(PictureCache, APictureDrawnAtItsSizeIsOneTextureAndNoDecodedPixels) {
    Show(0, {2048, 2048});  // 1024 pixels: its own size
    Draw();
    EXPECT_EQ(host_->Renderer().PictureBytes(), kWhole);
    EXPECT_EQ(host_->Assets().DecodedBytes(), 0u);
}

TEST_F(PictureCache, PicturesShownInTurnStayWithinTheBudget) {
    size_t most = 0;
    for (int i = 0; i < kPictures; ++i) {
        Element* e = Show(i, {2048, 2048})->element();
        Draw();
        most = std::max(most, host_->Renderer().PictureBytes());
        e->Destroy();
    }
    EXPECT_GT(kPictures * kWhole, platform::SdlRenderer::kPictureBudget) << "the case must overflow the budget";
    EXPECT_LE(most, platform::SdlRenderer::kPictureBudget + kWhole);
}

TEST_F(PictureCache, PicturesOnTheScreenAreNeverLetGo) {
    std::vector<Image*> shown;
    for (int i = 0; i < kPictures; ++i) shown.push_back(Show(i, {2048, 2048}));
    Draw();
    EXPECT_EQ(host_->Renderer().PictureBytes(), kPictures * kWhole) << "all of them are on the screen";
    for (int i = 0; i < kPictures / 2; ++i) shown[static_cast<size_t>(i)]->element()->Destroy();
    Draw();
    Draw();
    EXPECT_LE(host_->Renderer().PictureBytes(), std::max(platform::SdlRenderer::kPictureBudget, kPictures / 2 * kWhole));
}

// Screens shown in turn, each a few pictures at their own size, larger and smaller (reduced
// copies): with no room beyond the screen every picture is made again each time it comes back.
struct ShownPicture {
    const char* picture;
    Vec2 at, size;
};
const std::vector<std::vector<ShownPicture>> kScreens = {
    {{"pattern0", {0, 0}, {600, 400}}, {"pattern1", {700, 0}, {240, 160}}},
    {{"p0", {0, 0}, {2048, 2048}}},
    {{"pattern1", {0, 0}, {600, 400}}, {"pattern0", {700, 100}, {900, 600}}, {"pattern0", {100, 700}, {150, 100}}},
    {{"p1", {0, 0}, {300, 300}}, {"pattern1", {700, 0}, {240, 160}}},
    {{"pattern0", {0, 0}, {600, 400}}, {"pattern1", {700, 0}, {240, 160}}},
};

TEST_F(PictureCache, PicturesLetGoForTheBudgetAreDrawnAgainTheSame) {
    auto showAll = [&](const std::vector<ShownPicture>& screen) {
        Clear();
        for (const ShownPicture& p : screen) Show(p.picture, p.at, p.size);
    };
    host_->Renderer().SetPictureBudget(SIZE_MAX);
    std::vector<std::string> kept;
    for (const auto& screen : kScreens) {
        showAll(screen);
        kept.push_back(Shot());
    }
    host_->Renderer().SetPictureBudget(0);
    Clear();
    EXPECT_EQ(host_->Renderer().PictureBytes(), 0u) << "nothing on the screen, nothing kept";
    for (size_t i = 0; i < kScreens.size(); ++i) {
        showAll(kScreens[i]);
        const std::string shot = Shot();
        EXPECT_TRUE(shot == kept[i]) << "screen " << i << " differs from its draw with every picture kept";
        // Only what this screen shows is held once it has been drawn.
        Draw();
        size_t shown = 0;
        for (const ShownPicture& p : kScreens[i]) {
            const bool big = p.picture[0] == 'p' && p.picture[1] != 'a';
            const int w = big ? 1024 : 300, h = big ? 1024 : 200;
            const int dw = static_cast<int>(p.size.x / 2), dh = static_cast<int>(p.size.y / 2);  // half scale
            shown += w > dw * 5 / 4 || h > dh * 5 / 4 ? static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4
                                                      : static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        }
        EXPECT_LE(host_->Renderer().PictureBytes(), shown) << "screen " << i;
    }
}

TEST_F(PictureCache, AScreenPreparedOverFramesIsDrawnAsWhenDrawnAtOnce) {
    auto show = [&] {
        for (const ShownPicture& p : kScreens[2]) Show(p.picture, p.at, p.size);
        Element* label = screen_->AddChild("label");
        label->Place({0, 0}, {100, 900}, {800, 120});
        auto* text = label->AddComponent<Text>();
        text->text = "Prepared ahead";
        text->fontSize = 48;
    };
    show();
    const std::string atOnce = Shot();
    // Nothing kept: the pictures go with the budget, the label's text after its keeping time.
    host_->Renderer().SetPictureBudget(0);
    Clear();
    for (uint64_t i = 0; i <= platform::TextCache::kKeepDraws; ++i) Draw();
    ASSERT_EQ(host_->Renderer().PictureBytes(), 0u);
    ASSERT_EQ(host_->Renderer().TextBytes(), 0u);

    show();
    host_->GetEngine().Frame(1.0f / 60.0f);
    // With no time at all, one texture is made per call.
    int calls = 1;
    while (!host_->Renderer().Prepare(host_->GetEngine(), 0)) ASSERT_LT(++calls, 20);
    EXPECT_GE(calls, 4) << "three pictures and a label, made over calls";
    const size_t prepared = host_->Renderer().PictureBytes();
    host_->Renderer().Draw(host_->GetEngine());
    EXPECT_EQ(host_->Renderer().LastStats().textsRendered, 0) << "the label's text was ready";
    EXPECT_EQ(host_->Renderer().PictureBytes(), prepared) << "every picture was ready, none made twice";
    EXPECT_TRUE(Shot() == atOnce);
}
