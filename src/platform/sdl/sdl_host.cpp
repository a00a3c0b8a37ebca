// SDL2 host: one window whose aspect decides portrait or landscape; the canvas is scaled to it.
// Its event pump is in sdl_host_events.cpp, its frame loop in sdl_host_loop.cpp.
#include "platform/sdl/sdl_host.hpp"

#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/default_random.hpp"
#include "engine/file_settings_store.hpp"
#include "platform/sdl/host_paths.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "platform/sdl/sdl_app.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_log.hpp"

namespace platform {

bool IsWindowingVideoDriver(const char* driver) {
    if (!driver) return false;
    const std::string_view d(driver);
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

SdlHost::SdlHost(SdlHostConfig config) : options_(std::move(config)), createdAt_(SDL_GetPerformanceCounter()) {
    // Known before SDL starts, so that the save file can be read while the window opens.
    dataFolder_ = options_.dataDir.empty() ? DefaultDataFolder() : options_.dataDir;
}

SdlHost::~SdlHost() {
    renderer_.reset();
    engine_.reset();
    fonts_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (window_) SDL_DestroyWindow(window_);
    if (wake_) {
        SDL_DelEventWatch(&SdlHost::PostWake, wake_);
        SDL_DestroySemaphore(wake_);
    }
    if (ttf_) TTF_Quit();
    if (img_) IMG_Quit();
    SDL_Quit();
}

namespace {

// The faces a run shows come from this seed. FACEMATCH_RANDOM_SEED (a whole number) fixes it, so
// that two runs, say of the screenshots before and after a change, show the same faces.
uint64_t StartingSeed() {
    if (const char* text = std::getenv("FACEMATCH_RANDOM_SEED"); text && *text) {
        const std::string_view digits(text);
        uint64_t seed = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
        if (error == std::errc() && end == digits.data() + digits.size()) return seed;
    }
    return SDL_GetPerformanceCounter();
}

// What the GL context of the renderer just made for `window` calls itself (GL_RENDERER); empty
// when that renderer draws without GL. SDL leaves its context current after making it.
std::string CurrentGlRenderer(SDL_Window* window) {
    if (!SDL_GL_GetCurrentContext() || SDL_GL_GetCurrentWindow() != window) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

}  // namespace

std::string SdlHost::OpenWindowRenderer() {
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        drawnWith_ = RendererName(sdlRenderer_);
        return {};
    }
    const std::string name = RendererName(sdlRenderer_);
    const std::string gl = CurrentGlRenderer(window_);
    drawnWith_ = gl.empty() ? name : name + " (" + gl + ")";
    // SDL_GetHint also answers with SDL_RENDER_DRIVER from the environment.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool asked = hint && *hint;
    if (ChooseRenderer(name, gl, asked) != RendererChoice::Software) return {};
    // The window was made again for GL by SDL; the software renderer draws into its surface.
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_) {
        drawnWith_ = RendererName(sdlRenderer_);
        return "Drawing with SDL's software renderer, not " + name + ": its GL renderer here is \"" + gl +
               "\", which the CPU draws (SDL_RENDER_DRIVER=" + name + " keeps it)";
    }
    const std::string why = SDL_GetError();
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    drawnWith_ = sdlRenderer_ ? RendererName(sdlRenderer_) + " (" + CurrentGlRenderer(window_) + ")" : "";
    return "Drawing with " + name + " though its GL renderer here is \"" + gl +
           "\", which the CPU draws: the window takes no software renderer (" + why + ")";
}

bool SdlHost::Init(std::string& error) {
#if defined(__GLIBC__)
    // Blocks as large as a save file's bytes are mapped on their own and so given back when
    // freed; glibc would otherwise raise this threshold after the first one and keep them.
    // (Smaller blocks, such as the drawing's scratch surfaces, are reused from the heap.)
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (options_.headless || !options_.screenshot.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Where the software renderer draws a window, it hands the pixels to the display as they
    // are; otherwise SDL would copy them through an OpenGL texture, which costs more than the
    // drawing itself.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing: a game nobody can see
    // that runs until it is killed.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !options_.headless && !IsWindowingVideoDriver(driver)) {
        error = std::string("no display: the video driver \"") + (driver ? driver : "none") +
                "\" shows no window; to run without a display, use --headless (and --screenshot FILE for a picture)";
        return false;
    }
    if (options_.headless) {
        wake_ = SDL_CreateSemaphore(0);
        if (wake_) SDL_AddEventWatch(&SdlHost::PostWake, wake_);
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    ttf_ = true;
    img_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;

    int w = options_.screenWidth ? options_.screenWidth : 1280;
    int h = options_.screenHeight ? options_.screenHeight : 720;
    int winW = w, winH = h;
    std::string rendererNote;  // logged once the engine's log is there
    SDL_Rect usable;
    if (!options_.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && (w > usable.w || h > usable.h)) {
        // A phone-sized screen on a smaller desktop: the window shrinks, the reported size stays.
        float s = std::min(0.95f * static_cast<float>(usable.w) / static_cast<float>(w),
                           0.95f * static_cast<float>(usable.h) / static_cast<float>(h));
        winW = static_cast<int>(static_cast<float>(w) * s);
        winH = static_cast<int>(static_cast<float>(h) * s);
    }
    if (options_.headless) {
        // No window: the software renderer draws into a plain surface of the window's format,
        // so nothing goes through OpenGL and the pictures are those a window would show.
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (canvas_) sdlRenderer_ = SDL_CreateSoftwareRenderer(canvas_);
        drawnWith_ = RendererName(sdlRenderer_);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("facematch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
        if (!window_) {
            error = std::string("No window could be opened: ") + SDL_GetError() +
                    " (use --headless where there is no display)";
            return false;
        }
        rendererNote = OpenWindowRenderer();
    }
    if (!sdlRenderer_) {
        error = std::string("No renderer: ") + SDL_GetError();
        return false;
    }
    if (options_.screenWidth) SDL_RenderSetLogicalSize(sdlRenderer_, w, h);
    // The window's pixels are written once before the first frame: their first use (memory
    // shared with the display, mapped page by page) would otherwise fall in that frame.
    SDL_RenderClear(sdlRenderer_);

    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (ec) {
        error = "The data folder " + dataFolder_.string() + " cannot be created: " + ec.message();
        return false;
    }
    assetRoot_ = FindAssets(options_.assets);

    // SDL gives the overall density (on a phone its rounded class), then the measured ones
    // along the width and the height.
    float reported[3] = {0, 0, 0};
    const bool known = !options_.headless && SDL_GetDisplayDPI(0, &reported[0], &reported[1], &reported[2]) == 0;
    const ScreenDensity density = ChooseDensity(options_.dpi, known ? reported : nullptr);

    engine::ServiceSet s;
    s.log = std::make_unique<SdlLog>();
    auto resources = std::make_unique<SdlResources>(assetRoot_);
    resources_ = resources.get();
    s.resources = std::move(resources);
    s.random = std::make_unique<engine::DefaultRandom>(StartingSeed());
    auto display = std::make_unique<SdlDisplay>(sdlRenderer_, options_.screenWidth, options_.screenHeight, density);
    display_ = display.get();
    s.display = std::move(display);
    s.app = std::make_unique<SdlApp>(dataFolder_, options_.headless);
    engine_ = std::make_unique<engine::Engine>(std::move(s));
    // Services that log need the engine's log, so they come after it.
    engine_->Services().settings = std::make_unique<engine::FileSettingsStore>(dataFolder_ / "settings.json", readOnlyData_);
    engine_->Services().audio = std::make_unique<SdlAudio>(resources_->Files());
    std::error_code aec;
    if (!rendererNote.empty()) engine::Log(rendererNote);
    if (!assetRoot_.empty() && !std::filesystem::is_directory(assetRoot_, aec))
        engine::Log("The asset folder " + assetRoot_.string() + " was not found (use --assets DIR)");
    fonts_ = std::make_unique<FontLibrary>();
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, *fonts_, *resources_);
    InstallWake();
    mouseIsTouch_ = SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
    if (const char* check = std::getenv("FACEMATCH_CHECK_CHANGES"); check && std::string_view(check) == "1")
        checkChanges = true;
    SDL_StopTextInput();
    return true;
}

void SdlHost::InstallWake() {
    // An event of the host's own type ends SDL_WaitEventTimeout; SDL_PushEvent may be called
    // from any thread. PumpEvents passes it over: the frame it wakes does the work.
    Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    wakeEvent_ = type;
    engine_->SetWakeHook([type] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    });
}

bool SdlHost::ShowMessageBox(const std::string& title, const std::string& message) {
    if (options_.headless) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_) == 0;
}

engine::Rect SdlHost::CanvasToWindow(const engine::Rect& r) const {
    float s = engine_->CanvasScale();
    float x0 = r.x * s, y0 = r.y * s, x1 = (r.x + r.w) * s, y1 = (r.y + r.h) * s;
    if (options_.screenWidth && window_) {  // headless: no window, canvas pixels are the screen's
        int wx0, wy0, wx1, wy1;
        SDL_RenderLogicalToWindow(sdlRenderer_, x0, y0, &wx0, &wy0);
        SDL_RenderLogicalToWindow(sdlRenderer_, x1, y1, &wx1, &wy1);
        return {static_cast<float>(wx0), static_cast<float>(wy0), static_cast<float>(wx1 - wx0),
                static_cast<float>(wy1 - wy0)};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlHost::Present() {
    if (window_) SDL_RenderPresent(sdlRenderer_);
}

void SdlHost::CheckChangesAgainstWholeDraw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<uint32_t> changes(pixels), whole(pixels);
    const int pitch = w * 4;
    SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, changes.data(), pitch);
    renderer_->Draw(*engine_);
    SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, whole.data(), pitch);
    size_t differ = 0;
    for (size_t i = 0; i < pixels; ++i) differ += changes[i] != whole[i];
    if (differ)
        engine::Log("Frame " + std::to_string(engine_->FrameCount()) + " drawn as changes differs from a whole draw in " +
                    std::to_string(differ) + " pixels");
}

void SdlHost::PresentRects(const std::vector<SDL_Rect>& rects) {
    if (!window_ || rects.empty()) return;
    // A kept texture was copied whole to an output that keeps nothing: all of it is shown.
    if (renderer_->DrawsIntoKeptTexture()) {
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    // The software renderer draws into the window's own surface, at one pixel per pixel when
    // it draws only changes: just those rectangles go to the display.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != w || surface->h != h) {
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    SDL_RenderFlush(sdlRenderer_);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

bool SdlHost::SaveScreenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) engine::Log("Screenshot " + file.string() + " not written: " + SDL_GetError());
    return ok;
}

}  // namespace platform
