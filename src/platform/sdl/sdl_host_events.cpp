// The host's event pump: window and app events, the mouse or a finger as the pointer, keys and text.
#include "platform/sdl/sdl_host.hpp"

#include <SDL.h>

#include <optional>
#include <string>

namespace platform {

bool IsPasteChord(SDL_Keycode key, Uint16 mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0, alt = (mod & KMOD_ALT) != 0;
    return (key == SDLK_v && ctrl && !shift && !alt) || (key == SDLK_INSERT && shift && !ctrl && !alt);
}

namespace {
engine::Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;  // a phone's Back too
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
            case SDL_RENDER_DEVICE_RESET:
                // What was drawn into textures is gone: the next frame is drawn whole.
                renderer_->KeptTextureLost(e.type == SDL_RENDER_DEVICE_RESET);
                engine::Engine::RequestRedraw();
                break;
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
                in.PushPointer(down                     ? engine::PointerAction::Down
                               : e.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                        : engine::PointerAction::Move,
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
    engine::Log("The screen turned to " + std::to_string(options_.screenWidth) + "x" + std::to_string(options_.screenHeight));
}

}  // namespace platform
