// Memory held for pictures: reduced copies without the whole picture, decoded pixels let go once
// a texture holds them, and picture textures kept within their budget.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Fills the whole picture with one colour, given as 0xAARRGGBB to match the surface's ARGB8888
// format.
void WritePicture(const fs::path& file, int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// Each test gets a host and folder of its own. A test adds pictures with Show, calls Draw to have
// them rendered, then reads the byte counts the renderer and the asset store report.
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
                // An opaque colour for each picture: picture 1 is 0xFF010203, picture 11 is
                // 0xFF0B1621.
                WritePicture(root_ / "assets" / "pics" / ("p" + std::to_string(i) + ".png"), 1024, 1024,
                             0xFF000000u | static_cast<uint32_t>(i * 0x10203));
                index << "pics/p" << i << ".png\n";
            }
        }
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(root_ / "data");
        o.assets = root_ / "assets";
        host_ = std::make_unique<platform::SdlHost>(o);
        std::string error;
        ASSERT_TRUE(host_->Init(error)) << error;
        sdltest::LoadScreenScene(*host_, "pictures", screen_);
        // The scene is built during a frame, so screen_ stays null until this first draw; Show
        // would dereference it.
        Draw();
    }
    void TearDown() override {
        // The host goes first, while the asset and data folders it was given still exist.
        host_.reset();
        fs::remove_all(root_);
    }
    // Takes `size` in canvas units, twice the pixels on the screen. Nothing is drawn until the
    // next Draw.
    Image* Show(int picture, Vec2 size) {
        Element* e = screen_->AddChild("picture" + std::to_string(picture));
        e->Place({0, 0}, {0, 0}, size);
        auto* img = e->AddComponent<Image>();
        img->sprite = Resources().LoadSprite("pics/p" + std::to_string(picture));
        return img;
    }
    // One frame by hand instead of the host's Run: the engine's step builds and updates the scene,
    // then the renderer draws the result.
    void Draw() {
        host_->GetEngine().Frame(1.0f / 60.0f);
        host_->Renderer().Draw(host_->GetEngine());
    }
    static constexpr int kPictures = 12;
    // Bytes of one whole picture at four bytes a pixel: 4,194,304.
    static constexpr size_t kWhole = 1024u * 1024u * 4u;
    fs::path root_;
    std::unique_ptr<platform::SdlHost> host_;
    Element* screen_ = nullptr;
};

}  // namespace

TEST_F(PictureCache, APictureDrawnSmallIsKeptOnlyAsItsReducedCopy) {
    Show(0, {200, 200});  // 100 x 100 pixels on the screen
    Draw();
    // 40,000 bytes, against 4,194,304 for the whole picture.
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
        // The peak is taken after every draw, so going over for a single frame shows up too.
        most = std::max(most, host_->Renderer().PictureBytes());
        e->Destroy();
    }
    // Twelve pictures make 50,331,648 bytes. If the budget held them all, the check below would
    // pass with nothing ever let go.
    EXPECT_GT(kPictures * kWhole, platform::SdlRenderer::kPictureBudget) << "the case must overflow the budget";
    EXPECT_LE(most, platform::SdlRenderer::kPictureBudget + kWhole);
}

TEST_F(PictureCache, PicturesOnTheScreenAreNeverLetGo) {
    std::vector<Image*> shown;
    for (int i = 0; i < kPictures; ++i) shown.push_back(Show(i, {2048, 2048}));
    Draw();
    EXPECT_EQ(host_->Renderer().PictureBytes(), kPictures * kWhole) << "all of them are on the screen";
    for (int i = 0; i < kPictures / 2; ++i) shown[static_cast<size_t>(i)]->element()->Destroy();
    // The count is read after two draws, so textures no longer shown have until the second to go.
    Draw();
    Draw();
    // The six pictures left need 25,165,824 bytes, and they may stay even where that is more than
    // the budget.
    EXPECT_LE(host_->Renderer().PictureBytes(), std::max(platform::SdlRenderer::kPictureBudget, kPictures / 2 * kWhole));
}
