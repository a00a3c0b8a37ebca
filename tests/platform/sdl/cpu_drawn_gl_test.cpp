// Where OpenGL is drawn by the CPU (Mesa, as under Xvfb), the host draws its window with SDL's
// software renderer unless a renderer was asked for, and the window shows what was drawn, also
// after it was resized. Runs in a real window (CTest starts it under xvfb-run).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_services.hpp"
#include "engine/text.hpp"
#include "half_scale_host.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "shown_pixels.hpp"
#include "frame_log_column.hpp"

using namespace engine;
namespace fs = std::filesystem;
using sdltest::Pixels;

namespace {

std::vector<std::string>* capturedLines = nullptr;

void CaptureLine(void*, int, SDL_LogPriority, const char* message) {
    if (capturedLines) capturedLines->push_back(message);
}

// What the renderer drew, read back through the host's screenshot.
Pixels Drawn(platform::SdlHost& host, const fs::path& file) {
    if (!host.SaveScreenshot(file)) return {};
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    Pixels p{s->w, s->h, {}};
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            p.rgb.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] &
                            0xFFFFFFu);
    SDL_FreeSurface(s);
    return p;
}

class CpuDrawnGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        root_ = fs::temp_directory_path() / ("facematch-cpugl-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        SDL_LogGetOutputFunction(&savedOutput_, &savedOutputData_);
        capturedLines = &initLines_;
        SDL_LogSetOutputFunction(CaptureLine, nullptr);
    }
    void TearDown() override {
        host_.reset();
        ::unsetenv("SDL_RENDER_DRIVER");
        SDL_LogSetOutputFunction(savedOutput_, savedOutputData_);
        capturedLines = nullptr;
        fs::remove_all(root_);
    }
    // A window of its own size (no emulated screen), so that a resize changes what is drawn.
    void Open(const char* driver) {
        host_.reset();
        if (driver) {
            ::setenv("SDL_RENDER_DRIVER", driver, 1);
        } else {
            ::unsetenv("SDL_RENDER_DRIVER");
        }
        platform::SdlHostConfig o = sdltest::HalfScaleConfig(root_ / "data");
        o.headless = false;
        o.screenWidth = o.screenHeight = 0;
        o.frameLog = root_ / "frames.tsv";
        initLines_.clear();
        host_ = std::make_unique<platform::SdlHost>(o);
        std::string error;
        ASSERT_TRUE(host_->Init(error)) << error;
    }
    std::string SoftwareLine() const {
        for (const std::string& line : initLines_)
            if (line.rfind("Drawing with SDL's software renderer", 0) == 0) return line;
        return {};
    }
    std::string DrawnColumn() const { return sdltest::DrawnColumn(root_ / "frames.tsv"); }

    fs::path root_;
    std::unique_ptr<platform::SdlHost> host_;
    std::vector<std::string> initLines_;
    SDL_LogOutputFunction savedOutput_ = nullptr;
    void* savedOutputData_ = nullptr;
};

TEST_F(CpuDrawnGl, TheWindowIsDrawnBySoftwareUnlessARendererWasAskedFor) {
    struct Case {
        const char* driver;     // SDL_RENDER_DRIVER, or none
        const char* drawnWith;  // what DrawnWith() starts with
        bool saysWhy;           // the line that the software renderer replaces GL
    };
    const Case cases[] = {
        {"opengl", "opengl (", false},
        {nullptr, "software", true},
        {"opengles2", "opengles2 (", false},
        {"software", "software", false},
    };
    std::string glRenderer;  // as the opengl case found it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "no driver asked for");
        ASSERT_NO_FATAL_FAILURE(Open(c.driver));
        const std::string drawnWith = host_->DrawnWith();
        EXPECT_EQ(drawnWith.rfind(c.drawnWith, 0), 0u) << drawnWith;
        const std::string line = SoftwareLine();
        EXPECT_EQ(!line.empty(), c.saysWhy) << line;
        if (drawnWith.rfind("opengl (", 0) == 0) glRenderer = drawnWith.substr(8, drawnWith.size() - 9);
        // The line names the GL renderer found, as the context gave it.
        if (c.saysWhy) {
            EXPECT_FALSE(glRenderer.empty());
            EXPECT_NE(line.find('"' + glRenderer + '"'), std::string::npos) << line;
        }
        EXPECT_EQ(host_->Renderer().DrawsIntoKeptTexture(), drawnWith.rfind("software", 0) != 0) << drawnWith;
    }
}

// SDL made the window for GL before the software renderer took it: what the display shows is what
// was drawn, frame after frame of changes, and again at the new size after a resize.
TEST_F(CpuDrawnGl, AWindowMadeForGlShowsWhatTheSoftwareRendererDrew) {
    ASSERT_NO_FATAL_FAILURE(Open(nullptr));
    ASSERT_EQ(host_->DrawnWith(), "software");
    SDL_Window* window = host_->Window();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) << "the window was not made for GL first";
    if (!host_->HasFont()) GTEST_SKIP() << "no font";
    auto log = std::make_unique<CapturingLog>();
    CapturingLog* runLog = log.get();
    host_->GetEngine().Services().log = std::move(log);
    Element* screen = nullptr;
    Text* timer = nullptr;
    sdltest::LoadScreenScene(*host_, "cpugl", screen, [&timer](Element& s) {
        Element* e = s.AddChild("timer");
        e->Place({0, 0}, {200, 200}, {400, 120});
        timer = e->AddComponent<Text>();
        timer->fontSize = 60;
        timer->text = "0";
    });
    host_->checkChanges = true;
    constexpr int kBeforeResize = 16, kResizeAt = 20, kAfterResize = 70, kFrames = 72;
    struct Look {
        int frame;
        Pixels shown, drawn;
    };
    std::vector<Look> looks;
    int frame = 0;
    host_->beforeFrame = [&](Engine&) {
        ++frame;
        // What the frame before drew has been presented by now.
        if (frame == kBeforeResize || frame == kAfterResize)
            looks.push_back({frame, sdltest::ShownPixels(window), Drawn(*host_, root_ / "drawn.png")});
        if (timer) timer->text = std::to_string(frame * 7);
        if (frame == kResizeAt) SDL_SetWindowSize(window, 960, 540);
    };
    host_->quitRequested = [&] { return frame >= kFrames; };
    ASSERT_EQ(host_->Run(), 0);
    for (const std::string& line : runLog->lines) ADD_FAILURE() << line;
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].drawn.w, 1280);
    EXPECT_EQ(looks[1].drawn.w, 960) << "the resize did not reach the renderer";
    EXPECT_EQ(looks[1].drawn.h, 540);
    for (const Look& l : looks) {
        SCOPED_TRACE("frame " + std::to_string(l.frame));
        ASSERT_EQ(l.shown.w, l.drawn.w);
        ASSERT_EQ(l.shown.h, l.drawn.h);
        size_t differ = 0;
        for (size_t i = 0; i < l.shown.rgb.size(); ++i) differ += l.shown.rgb[i] != l.drawn.rgb[i];
        EXPECT_EQ(differ, 0u) << "pixels shown differ from those drawn";
    }
    // Frames of changes before the resize and after it (the resize itself is drawn whole).
    const std::string drawn = DrawnColumn();
    ASSERT_GE(drawn.size(), static_cast<size_t>(kFrames));
    EXPECT_NE(drawn.substr(2, kResizeAt - 2).find('2'), std::string::npos) << drawn;
    const size_t whole = drawn.find('1', kResizeAt);
    ASSERT_NE(whole, std::string::npos) << drawn;
    EXPECT_NE(drawn.find('2', whole), std::string::npos) << drawn;
}

}  // namespace
