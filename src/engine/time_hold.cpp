// Holds on the game's clock, counted by the engine they were taken on.
#include "engine/time_hold.hpp"

#include "engine/engine.hpp"

namespace engine {

void TimeHold::Take() {
    Engine* e = Engine::Current();
    if (!e || Taken()) return;
    engine_ = e->id_;
    ++e->timeHolds_;
}

void TimeHold::Release() {
    if (Taken()) --Engine::Current()->timeHolds_;
    engine_ = 0;
}

bool TimeHold::Taken() const {
    Engine* e = Engine::Current();
    return engine_ != 0 && e && e->id_ == engine_;
}

}  // namespace engine
