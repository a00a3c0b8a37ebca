// Keys and pointer events of the current frame, fed by the host and read by components.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "engine/geometry.hpp"

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Return,
    Escape,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
};

enum class PointerAction { Down, Move, Up };

struct PointerInput {
    PointerAction action;
    Vec2 position;  // window pixels
};

class Input {
public:
    // --- fed by the host between frames ---
    // A key went down (not a repeat): GetKeyDown sees it for one frame, GetKey until it goes up.
    void PushKeyDown(Key key);
    // A key was let go.
    void PushKeyUp(Key key);
    // A press, move or release of the mouse or a finger, in window pixels (the engine maps them to the canvas).
    void PushPointer(PointerAction action, Vec2 windowPixels) { pointer_.push_back({action, windowPixels}); }
    // Text the system's keyboard or input method typed, in UTF-8, for the focused input field.
    void PushText(std::string utf8) { text_.push_back(std::move(utf8)); }
    // The clipboard's text, pasted into the focused input field (Ctrl+V, Shift+Insert).
    void PushPaste(std::string utf8) { paste_.push_back(std::move(utf8)); }

    // --- read by components during the frame ---
    bool GetKeyDown(Key key) const { return down_.count(key) != 0; }  // pressed this frame
    bool GetKey(Key key) const { return held_.count(key) != 0; }      // held now
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 PointerPosition() const { return pointerPos_; }  // canvas units

    // --- engine ---
    std::deque<PointerInput>& PendingPointer() { return pointer_; }
    std::deque<std::string>& PendingText() { return text_; }
    std::deque<std::string>& PendingPaste() { return paste_; }
    std::deque<Key>& PendingKeys() { return keys_; }
    void SetPointerState(bool held, Vec2 canvasPos) {
        pointerHeld_ = held;
        pointerPos_ = canvasPos;
    }
    void EndFrame() { down_.clear(); }

private:
    std::set<Key> down_;
    std::set<Key> held_;
    std::deque<PointerInput> pointer_;
    std::deque<std::string> text_;
    std::deque<std::string> paste_;
    std::deque<Key> keys_;  // keys pressed since the last frame, in order, for text editing
    bool pointerHeld_ = false;
    Vec2 pointerPos_;
};

}  // namespace engine
