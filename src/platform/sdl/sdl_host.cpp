// SDL2 host: one window whose aspect decides portrait or landscape; the canvas is scaled to it.
#include "platform/sdl/sdl_host.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <nlohmann/json.hpp>

#include "engine/default_random.hpp"
#include "engine/file_settings_store.hpp"
#include "platform/sdl/host_paths.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_log.hpp"

namespace platform {

class SdlDisplay final : public engine::DisplayService {
public:
    // The emulated device turned: its reported sides change places.
    void SetFixedSize(int w, int h) {
        w_ = w;
        h_ = h;
    }
    SdlDisplay(SDL_Renderer* r, int fixedW, int fixedH, ScreenDensity density)
        : r_(r), w_(fixedW), h_(fixedH), density_(density) {}
    int Width() const override {
        if (w_) return w_;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return w;
    }
    int Height() const override {
        if (h_) return h_;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return h;
    }
    float Dpi() const override { return density_.overall; }
    float HorizontalDpi() const override { return density_.horizontal; }
    float VerticalDpi() const override { return density_.vertical; }

private:
    SDL_Renderer* r_;
    int w_, h_;
    ScreenDensity density_;
};

namespace {
class SdlApp final : public engine::ApplicationService {
public:
    SdlApp(std::filesystem::path data, bool headless) : data_(std::move(data)), headless_(headless) {}
    std::filesystem::path DataFolder() const override { return data_; }
    void OpenURL(std::string_view url) override {
        std::string u(url);
        // Only web addresses leave the game; anything else could start another program.
        if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
            engine::Log("Not opened (not a web address): " + u);
            return;
        }
        if (SDL_OpenURL(u.c_str()) != 0) engine::Log("Could not open " + u + ": " + SDL_GetError());
    }
    void OpenDataFile(std::string_view fileName) override {
        const std::string name(fileName);
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
            engine::Log("Not opened (not a file of the data folder): " + name);
            return;
        }
        const std::filesystem::path file = data_ / name;
        // A file: address with every byte outside the unreserved set written as %XX.
        std::string url = "file://";
        for (unsigned char c : std::filesystem::absolute(file).string()) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
                url += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                url += hex;
            }
        }
        if (SDL_OpenURL(url.c_str()) != 0) engine::Log("Could not open " + file.string() + ": " + SDL_GetError());
    }
    bool CanOpenDataFile() const override {
        // Without a display nothing can show the file.
        if (headless_) return false;
#if defined(__ANDROID__)
        // The data folder is the application's own: no other application may read it.
        return false;
#elif defined(__linux__) || defined(__FreeBSD__)
        // SDL hands the address to xdg-open.
        const char* path = std::getenv("PATH");
        for (std::string_view rest = path ? path : ""; !rest.empty();) {
            const size_t colon = rest.find(':');
            const std::filesystem::path folder(std::string(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            if (!folder.empty() && ::access((folder / "xdg-open").c_str(), X_OK) == 0) return true;
        }
        return false;
#else
        return true;
#endif
    }
    void Quit() override {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

private:
    std::filesystem::path data_;
    bool headless_;
};

}  // namespace

ScreenDensity ChooseDensity(float given, const float* reported) {
    if (given > 0) return {given, given, given};  // --dpi: an emulated screen's square pixels
    constexpr float kFallback = 96.0f;
    const float overall = reported && reported[0] > 0 ? reported[0] : kFallback;
    // The measured figures when the platform has them; the overall one stands in otherwise.
    auto axis = [&](int i) { return reported && reported[i] > 0 ? reported[i] : overall; };
    return {overall, axis(1), axis(2)};
}

bool IsWindowingVideoDriver(const char* driver) {
    if (!driver) return false;
    const std::string_view d(driver);
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

bool IsPasteChord(SDL_Keycode key, Uint16 mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0, alt = (mod & KMOD_ALT) != 0;
    return (key == SDLK_v && ctrl && !shift && !alt) || (key == SDLK_INSERT && shift && !ctrl && !alt);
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

}  // namespace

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
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("facematch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
        if (!window_) {
            error = std::string("No window could be opened: ") + SDL_GetError() +
                    " (use --headless where there is no display)";
            return false;
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        error = std::string("No renderer: ") + SDL_GetError();
        return false;
    }
    if (options_.screenWidth) SDL_RenderSetLogicalSize(sdlRenderer_, w, h);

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

namespace {
engine::Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return engine::Key::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return engine::Key::Escape;  // a phone's Back too
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_DELETE: return engine::Key::Delete;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_HOME: return engine::Key::Home;
        case SDLK_END: return engine::Key::End;
        default: return engine::Key::Unknown;
    }
}
}  // namespace

void SdlHost::PumpEvents(bool& quit) {
    engine::Input& in = engine_->GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_TERMINATING:
                if (suspending) suspending();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                // The time spent in the background is not game time.
                restartClock_ = true;
                engine::Engine::RequestRedraw();
                if (resumed) resumed();
                break;
            case SDL_WINDOWEVENT:
                engine::Engine::RequestRedraw();
                if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) && resumed)
                    resumed();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowShape();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: engine::Engine::RequestRedraw(); break;
            // A real mouse drives the pointer; the mouse events SDL makes from a finger do not,
            // since the finger's own events do. With SDL_MOUSE_TOUCH_EVENTS=1 the mouse acts as a
            // finger, and only its touch events count.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || mouseIsTouch_) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    in.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerAction::Down : engine::PointerAction::Up,
                                   {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || mouseIsTouch_) break;
                in.PushPointer(engine::PointerAction::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; others are ignored.
                bool down = e.type == SDL_FINGERDOWN;
                if (down && finger_) break;
                if (!down && (!finger_ || *finger_ != e.tfinger.fingerId)) break;
                if (down) finger_ = e.tfinger.fingerId;
                if (e.type == SDL_FINGERUP) finger_.reset();
                engine::Vec2 area = PointerArea();
                in.PushPointer(down ? engine::PointerAction::Down
                                    : e.type == SDL_FINGERUP ? engine::PointerAction::Up : engine::PointerAction::Move,
                               {e.tfinger.x * area.x, e.tfinger.y * area.y});
                break;
            }
            case SDL_KEYDOWN: {
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                    // A picture of the screen for a bug report, kept in the data folder.
                    auto file = dataFolder_ / ("screenshot-" + std::to_string(SDL_GetTicks64()) + ".png");
                    renderer_->Draw(*engine_);
                    if (SaveScreenshot(file)) engine::Log("Screenshot saved as " + file.string());
                    break;
                }
                if (IsPasteChord(e.key.keysym.sym, e.key.keysym.mod)) {
                    if (char* clip = SDL_GetClipboardText()) {
                        if (*clip) in.PushPaste(clip);
                        SDL_free(clip);
                    }
                    break;
                }
                engine::Key k = MapKey(e.key.keysym.sym);
                if (k == engine::Key::Unknown) break;
                if (e.key.repeat)
                    in.PendingKeys().push_back(k);  // held keys repeat for editing, not for answers
                else
                    in.PushKeyDown(k);
                break;
            }
            case SDL_KEYUP: in.PushKeyUp(MapKey(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: in.PushText(e.text.text); break;
            default: break;
        }
    }
    if (engine_->WantsTextInput() != textInputOn_) {
        textInputOn_ = engine_->WantsTextInput();
        textInputOn_ ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

engine::Vec2 SdlHost::PointerArea() const {
    // Fingers come as fractions of the drawn area: the emulated screen, or the window's pixels.
    if (options_.screenWidth) return {static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlHost::FollowWindowShape() {
    // A window turned from wide to tall (or back) turns the emulated device with it; without
    // --screen the window's own size is the screen's and needs nothing here.
    if (!options_.screenWidth || options_.fullscreen) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    bool windowTall = h > w;
    bool screenTall = options_.screenHeight > options_.screenWidth;
    if (w <= 0 || h <= 0 || windowTall == screenTall || options_.screenWidth == options_.screenHeight) return;
    std::swap(options_.screenWidth, options_.screenHeight);
    SDL_RenderSetLogicalSize(sdlRenderer_, options_.screenWidth, options_.screenHeight);
    display_->SetFixedSize(options_.screenWidth, options_.screenHeight);
    engine::Log("The screen turned to " + std::to_string(options_.screenWidth) + "x" +
                std::to_string(options_.screenHeight));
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

namespace {
// The longest the host waits for input when nothing is due, so that work finished on another
// thread (a scene or a file loaded in the background) is picked up soon enough.
constexpr double kMaxWait = 0.25;
// Without vsync (Xvfb, software) frames come at most about this often.
constexpr double kFrameInterval = FrameClock::kFrameInterval;
}  // namespace

int SdlHost::PostWake(void* sem, SDL_Event*) {
    SDL_SemPost(static_cast<SDL_sem*>(sem));
    return 0;
}

void SdlHost::WaitForEvent(int ms) {
    if (!wake_) {
        // A window's video driver waits for its events and for pushed ones for real.
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    // Posts of events already handled are spent first; an event pushed from here on posts
    // again and ends the wait at once.
    while (SDL_SemTryWait(wake_) == 0) {
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (SDL_SemWaitTimeout(wake_, static_cast<Uint32>(std::max(0, ms))) != 0) return;
    // The watch is told of an event just before it is queued: give the pushing thread the
    // moment it needs to queue it, so that the frame after the wake sees it.
    const uint64_t until = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() / 500;
    while (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && SDL_GetPerformanceCounter() < until) SDL_Delay(0);
}

int SdlHost::Run() {
    bool fixedStep = !options_.screenshot.empty();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq](uint64_t from, uint64_t to) { return static_cast<double>(to - from) / freq; };
    FILE* frameLog = nullptr;
    if (!options_.frameLog.empty()) {
        frameLog = std::fopen(options_.frameLog.c_str(), "w");
        if (frameLog)
            std::fputs("# frame\tstart_ms\twork_ms\tdrawn (1 whole, 2 changes only)\n", frameLog);
        else
            engine::Log("Frame log " + options_.frameLog.string() + " not written");
    }
    // Waiting is real time the game sees in full; a stall beyond it (a dragged window) or a
    // pause inside a wait (an app in the background) is cut short, so the game does not jump ahead.
    FrameClock clock(seconds(createdAt_, SDL_GetPerformanceCounter()));
    int frames = 0;
    int result = 0;
    bool quit = false;
    while (!quit) {
        uint64_t now = SDL_GetPerformanceCounter();
        PumpEvents(quit);
        if (quitRequested && quitRequested()) quit = true;
        if (restartClock_) {
            // Back from the background (the pause may have been inside the pump just now).
            restartClock_ = false;
            clock.Resumed(seconds(createdAt_, SDL_GetPerformanceCounter()));
        }
        const double ticked = clock.Tick(seconds(createdAt_, now));
        float dt = fixedStep ? 1.0f / 60.0f : static_cast<float>(ticked);
        if (beforeFrame) beforeFrame(*engine_);
        bool first = firstFrameMs_ < 0;
        engine_->Frame(first ? 0.0f : dt);
        // A screenshot's frames are counted once loading is over, so the picture does not
        // depend on how fast the machine decodes.
        if (!fixedStep || !engine_->Scenes().IsLoading()) ++frames;
        bool shoot = fixedStep && frames >= options_.frames;
        bool drawn = first || shoot || engine_->NeedsRedraw();
        // Only widgets changed (a running timer): their rectangles are drawn and shown again.
        bool onlyChanges = false;
        if (drawn) {
            onlyChanges = !first && !shoot && !engine_->NeedsFullRedraw() && renderer_->DrawChanges(*engine_);
            if (onlyChanges && checkChanges) CheckChangesAgainstWholeDraw();
            if (!onlyChanges) renderer_->Draw(*engine_);
            engine_->ClearRedraw();
        }
        if (first) firstFrameMs_ = seconds(createdAt_, SDL_GetPerformanceCounter()) * 1000.0;
        if (drawn && afterFrame) afterFrame(*engine_);
        if (shoot) {
            result = SaveScreenshot(options_.screenshot) ? 0 : 1;
            quit = true;
        } else if (onlyChanges) {
            PresentRects(renderer_->ChangedRects());
        } else if (drawn) {
            Present();
        }
        uint64_t end = SDL_GetPerformanceCounter();
        if (frameLog) {
            std::fprintf(frameLog, "%llu\t%.3f\t%.3f\t%d\n", static_cast<unsigned long long>(engine_->FrameCount()),
                         seconds(createdAt_, now) * 1000.0, seconds(now, end) * 1000.0, onlyChanges ? 2 : drawn ? 1 : 0);
            std::fflush(frameLog);
        }
        if (fixedStep || quit) continue;
        // A window keeps to about 60 frames a second; headless runs never sleep for pacing.
        double spent = seconds(now, end);
        if (window_ && spent < kFrameInterval) {
            SDL_Delay(static_cast<Uint32>((kFrameInterval - spent) * 1000.0));
            clock.Waited(kFrameInterval - spent, seconds(end, SDL_GetPerformanceCounter()));
        }
        if (drawn) continue;  // what changed may go on changing: the next frame comes at once
        // Nothing changed: sleep until input comes or the next timed step is due.
        double due = std::min(engine_->SecondsUntilNextFrame(), kMaxWait) - seconds(now, SDL_GetPerformanceCounter());
        if (due > 0.0005) {
            const int ms = static_cast<int>(std::ceil(due * 1000.0));
            uint64_t before = SDL_GetPerformanceCounter();
            WaitForEvent(ms);
            clock.Waited(ms / 1000.0, seconds(before, SDL_GetPerformanceCounter()));
        }
    }
    if (frameLog) std::fclose(frameLog);
    return result;
}

}  // namespace platform
