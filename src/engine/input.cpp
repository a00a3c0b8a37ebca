// Key state of the frame.
#include "engine/input.hpp"

namespace engine {

void Input::PushKeyDown(Key key) {
    if (!held_.count(key)) down_.insert(key);
    held_.insert(key);
    keys_.push_back(key);
}

void Input::PushKeyUp(Key key) { held_.erase(key); }

}  // namespace engine
