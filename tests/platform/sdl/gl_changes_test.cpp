// With OpenGL or GLES the output keeps nothing from one present to the next: frames go through a
// kept texture, and a frame of changes redraws only their rectangles there. Runs in a real window
// (CTest starts it under xvfb-run; without a display it is skipped).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless_services.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "frame_log_column.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Opens a real window on the GL driver named by the test parameter and checks that redrawing only
// the changes gives the same picture as drawing everything. SetUp chooses the SDL drivers through
// the environment before the host starts, writes the pictures the scene loads, and keeps pointers
// to the elements the tests change. One test steps frames by hand and compares screenshots; the
// other lets the host run its own loop and reads from the frame log how each frame was drawn.
class GlChanges : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("facematch-glchanges-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "pics");
        std::ofstream index(root_ / "assets" / "index.txt");
        // Opaque and shaded, and translucent: stretched, tinted and faded, they go through
        // every blending the game's screens use.
        for (const auto& [name, alpha] : {std::pair{"panel", 255}, std::pair{"glass", 120}}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
            // Red rises by 5 per pixel across and green by 5 per pixel down, so a piece drawn
            // shifted or at the wrong scale changes the pixels. In the glass, the pixel at x 10, y
            // 20 is 0x78326460: alpha 120, red 50, green 100, blue 0x60.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                y * s->pitch)[x] = static_cast<uint32_t>(alpha) << 24 |
                                                                   static_cast<uint32_t>(x * 5) << 16 |
                                                                   static_cast<uint32_t>(y * 5) << 8 | 0x60u;
            IMG_SavePNG(s, (root_ / "assets" / "pics" / (std::string(name) + ".png")).c_str());
            SDL_FreeSurface(s);
            index << "pics/" << name << ".png\n";
        }
        // Flushes the list to disk before the host is given the folder.
        index.close();
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(root_ / "data");
        o.headless = false;  // a window, 960 x 540: one output pixel per drawn pixel
        o.assets = root_ / "assets";
        o.frameLog = root_ / "frames.tsv";
        host_ = std::make_unique<platform::SdlHost>(o);
        std::string error;
        ASSERT_TRUE(host_->Init(error)) << error;
        auto log = std::make_unique<CapturingLog>();
        // The services take ownership of the log below; this pointer only lets the tests read and
        // clear its lines.
        log_ = log.get();
        host_->GetEngine().Services().log = std::move(log);
        ASSERT_TRUE(host_->Renderer().DrawsIntoKeptTexture()) << GetParam() << " has no render targets here";
        if (!host_->HasFont()) GTEST_SKIP() << "no font";
        sdltest::LoadScreenScene(*host_, "gl", screen_, [this](Element& screen) {
            Image* panel = Picture(screen, "panel", {40, 40, 700, 400});
            panel->type = ImageType::Sliced;
            panel->sliceBorder = 16;
            timer_ = Label(screen, {100, 100, 300, 80}, "0.00");
            tinted_ = Picture(screen, "panel", {900, 60, 300, 250});
            // Overlaps the tinted panel from x 1000 to 1200 and y 200 to 310, so redrawing either
            // one there involves blending with the other.
            glass_ = Picture(screen, "glass", {1000, 200, 400, 300});
            Element* strip = screen.AddChild("strip");
            strip->Place({0, 0}, {1200, 600}, {500, 200});
            strip->clipChildren = true;
            // Starts at 380 in a strip 500 wide and is 300 wide, so its box runs 180 past the
            // clipped edge.
            clipped_ = Label(*strip, {380, 40, 300, 80}, "half out");
        });
    }
    void TearDown() override {
        // The host goes before the folder that holds its data and frame log is removed.
        host_.reset();
        ::unsetenv("SDL_RENDER_DRIVER");
        fs::remove_all(root_);
    }
    static Image* Picture(Element& parent, const std::string& file, Rect r) {
        // The number of children so far keeps names apart when a picture is used twice, as the
        // panel is.
        Element* e = parent.AddChild(file + std::to_string(parent.ChildCount()));
        e->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* img = e->AddComponent<Image>();
        img->sprite = Resources().LoadSprite("pics/" + file);
        return img;
    }
    static Text* Label(Element& parent, Rect r, const std::string& text) {
        Element* e = parent.AddChild("label" + std::to_string(parent.ChildCount()));
        e->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* t = e->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;
        return t;
    }
    // Returns the bytes of the PNG file, not decoded pixels: the same encoder given the same
    // pixels writes the same file, so comparing strings is enough. Each call overwrites the last
    // file.
    std::string Read() {
        const fs::path file = root_ / "read.png";
        EXPECT_TRUE(host_->SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string DrawnColumn() const { return sdltest::DrawnColumn(root_ / "frames.tsv"); }

    fs::path root_;
    std::unique_ptr<platform::SdlHost> host_;
    CapturingLog* log_ = nullptr;
    Element* screen_ = nullptr;
    Text* timer_ = nullptr;
    Text* clipped_ = nullptr;
    Image* tinted_ = nullptr;
    Image* glass_ = nullptr;
};

TEST_P(GlChanges, EachFrameDrawnAsChangesIsTheWholeDraw) {
    Engine& engine = host_->GetEngine();
    // Whole draws first, so that the kept texture holds a complete picture for the changes to be
    // drawn onto.
    for (int i = 0; i < 3; ++i) {
        engine.Frame(1.0f / 60.0f);
        host_->Renderer().Draw(engine);
        host_->Present();
    }
    ASSERT_NE(timer_, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases share one scene and run in order, each starting from what the last one left. The
    // text "1" follows "12.34", so the redraw must also clear the place where the longer text
    // stood.
    const Case cases[] = {
        {"a timer's text on a panel", [&] { timer_->text = "12.34"; }},
        {"a shorter text over a longer one", [&] { timer_->text = "1"; }},
        {"two labels far apart",
         [&] {
             timer_->text = "2.5";
             clipped_->text = "cut";
         }},
        {"a picture's tint", [&] { tinted_->color = Color::Hex(0x009E73); }},
        {"a translucent picture over another, faded", [&] { glass_->SetDisplayOpacity(0.5f); }},
        {"a label in a clipped strip", [&] { clipped_->text = "half out again"; }},
    };
    for (const auto& c : cases) {
        // Drops redraw requests from earlier frames, so that those left come from this change and
        // the frame after it.
        engine.ClearRedraw();
        c.change();
        engine.Frame(1.0f / 60.0f);
        // A request for a full redraw would bypass the drawing of changes that this case is about.
        ASSERT_FALSE(engine.NeedsFullRedraw()) << c.what;
        EXPECT_TRUE(host_->Renderer().DrawChanges(engine)) << c.what << ": drawn whole";
        engine.ClearRedraw();
        // Presented first: what the output held before is gone, the kept texture is not.
        host_->PresentRects(host_->Renderer().ChangedRects());
        // Must be read before the whole draw below, which replaces the picture made from changes.
        const std::string drawn = Read();
        host_->Renderer().Draw(engine);
        EXPECT_TRUE(drawn == Read()) << c.what << ": the picture differs from a whole draw";
        host_->Present();
    }
}

// The game's own loop, its timer label changing every frame: the frames are drawn as changes and
// look as whole draws, but a frame after the kept texture was lost is drawn whole.
TEST_P(GlChanges, ALostTextureMakesTheNextFrameAWholeDraw) {
    for (const Uint32 reset : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE(reset == SDL_RENDER_TARGETS_RESET ? "targets reset" : "device reset");
        host_->checkChanges = true;
        int frame = 0;
        constexpr int kResetAt = 12, kFrames = 24;
        // The hooks refer to this pass's own frame counter, so each pass installs new ones before
        // it calls Run.
        host_->beforeFrame = [&](Engine&) {
            ++frame;
            if (timer_) timer_->text = std::to_string(frame);
            if (frame == kResetAt) {
                SDL_Event e{};
                e.type = reset;
                // SDL copies the event into its queue, so a local is enough.
                SDL_PushEvent(&e);
            }
        };
        host_->quitRequested = [&] { return frame >= kFrames; };
        log_->lines.clear();
        ASSERT_EQ(host_->Run(), 0);
        // Any line logged during the run fails the test and is shown as the failure's text.
        for (const std::string& line : log_->lines) ADD_FAILURE() << line;
        const std::string drawn = DrawnColumn();
        // Characters count from 0 and frames from 1, so the eight characters from index 8 are
        // frames 9 to 16. The event pushed in frame 12 makes frame 13, at index 12, the single '1'
        // among them.
        ASSERT_GE(drawn.size(), static_cast<size_t>(kFrames));
        // The event is pumped at the start of the frame after the one that pushed it.
        EXPECT_EQ(drawn.substr(kResetAt - 4, 8), "22221222") << drawn;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, GlChanges, ::testing::Values("opengl", "opengles2"));

}  // namespace
