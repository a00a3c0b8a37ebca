// The desktop host: window, renderer, sound, input events and the frame loop around the engine.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/frame_clock.hpp"
#include "platform/sdl/host_config.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace platform {

// False for SDL's video drivers that show nothing on a screen ("offscreen", "dummy", ...).
bool IsWindowingVideoDriver(const char* driver);

// Ctrl+V and Shift+Insert: paste the clipboard into the focused text field.
bool IsPasteChord(SDL_Keycode key, Uint16 mod);

class SdlHost {
public:
    explicit SdlHost(SdlHostConfig config);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the window and the services and creates the engine; false with a message on failure.
    bool Init(std::string& error);
    // Before Init: the settings file is read but never written (a read-only run).
    void SetReadOnlyData(bool readOnly) { readOnlyData_ = readOnly; }
    engine::Engine& GetEngine() { return *engine_; }
    SdlRenderer& Renderer() { return *renderer_; }
    SdlResources& Assets() { return *resources_; }
    // Where the save file and settings live; known from construction on, before Init.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    const std::filesystem::path& AssetRoot() const { return assetRoot_; }

    // Called before every frame, for the program's own start-up steps.
    std::function<void(engine::Engine&)> beforeFrame;
    // Called after every frame is drawn (the automation view of the tree is written here).
    std::function<void(engine::Engine&)> afterFrame;
    // Called when the app comes back to the foreground or its window regains focus.
    std::function<void()> resumed;
    // Each frame drawn as changes only is compared with a whole draw of the same state, and a
    // difference is logged (for tests; FACEMATCH_CHECK_CHANGES=1 turns it on).
    bool checkChanges = false;
    // Called when the app is about to go to the background or be ended by the system (on a
    // phone it may be killed without another word after this).
    std::function<void()> suspending;
    // Asked before every frame: true ends the loop as a closed window does (a signal's request).
    std::function<bool()> quitRequested;
    // Runs frames until the window closes (or, with --screenshot, until the picture is written).
    int Run();
    // Shows what was drawn in the window (nothing headless).
    void Present();
    // Shows only these output rectangles of what was drawn (after SdlRenderer::DrawChanges).
    void PresentRects(const std::vector<SDL_Rect>& rects);
    // Draws the current state and writes it as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Milliseconds from the host's creation to the first frame drawn.
    double FirstFrameMs() const { return firstFrameMs_; }
    // Whether a font for drawing text was found.
    bool HasFont() const { return fonts_ && fonts_->Ok(); }
    // A message in a box of the system's own (for when nothing can be drawn); false without a display.
    bool ShowMessageBox(const std::string& title, const std::string& message);
    // A rectangle in canvas units in window pixels.
    engine::Rect CanvasToWindow(const engine::Rect& r) const;

    // The renderer SDL draws with, by SDL's name, and what its GL context calls itself where
    // it is GL: "software", "opengl (llvmpipe (LLVM 15.0.6, 256 bits))" (empty before Init).
    const std::string& DrawnWith() const { return drawnWith_; }
    SDL_Window* Window() const { return window_; }

    // The type of the event that wakes the frame loop from its wait (0 before Init).
    Uint32 WakeEventType() const { return wakeEvent_; }

private:
    // Makes the window's renderer: the accelerated one, or the software one where GL is drawn
    // by the CPU and no renderer was asked for. Gives the line to log about the choice, if any.
    std::string OpenWindowRenderer();
    void PumpEvents(bool& quit);
    // Gives the engine a wake hook that ends the wait between frames.
    void InstallWake();
    // The size pointer positions are given in (the emulated screen, or the window's pixels).
    engine::Vec2 PointerArea() const;
    // Turns the emulated screen when the window's shape turns.
    void FollowWindowShape();
    void CheckChangesAgainstWholeDraw();
    // Sleeps until an event comes (from SDL or pushed by another thread) or `ms` pass.
    void WaitForEvent(int ms);
    // Headless, SDL has no way to wait for events and would look for them every millisecond:
    // a pushed event posts this instead, and the host sleeps on it.
    static int PostWake(void* sem, SDL_Event* event);

    SdlHostConfig options_;
    Uint32 wakeEvent_ = 0;
    uint64_t createdAt_;
    double firstFrameMs_ = -1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::string drawnWith_;
    SDL_Surface* canvas_ = nullptr;  // headless: the software renderer draws here, nothing is presented
    std::unique_ptr<FontLibrary> fonts_;
    SdlResources* resources_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::filesystem::path dataFolder_;
    std::filesystem::path assetRoot_;
    bool textInputOn_ = false;
    SdlDisplay* display_ = nullptr;
    bool restartClock_ = false;           // back from the background: the frame clock starts again
    bool mouseIsTouch_ = false;           // SDL_MOUSE_TOUCH_EVENTS=1: the mouse acts as a finger
    std::optional<SDL_FingerID> finger_;  // the finger that is the pointer
    bool ttf_ = false, img_ = false;
    SDL_sem* wake_ = nullptr;  // headless: posted by every event pushed
    bool readOnlyData_ = false;
};

}  // namespace platform
