// A hold on the game's clock, kept by whatever pauses the game while it is shown.
#pragma once

#include <cstdint>

namespace engine {

// While any hold is taken, scaled time stands still (the time scale is 0) whatever SetTimeScale
// set; once the last one is released, time runs at that scale again. Each pausing overlay keeps
// a hold of its own, so that overlays opening and closing in any order leave the clock running
// exactly when none of them shows. Taking a hold already taken, or releasing one not taken,
// changes nothing; the destructor releases it. A hold counts on the engine that ran when it
// was taken: once that engine is gone, releasing it changes nothing.
class TimeHold {
public:
    TimeHold() = default;
    ~TimeHold() { Release(); }
    TimeHold(const TimeHold&) = delete;
    TimeHold& operator=(const TimeHold&) = delete;

    // Stops the clock until Release; nothing when no engine runs.
    void Take();
    // Lets the clock go, as far as this hold is concerned.
    void Release();
    // Whether this hold stops the running engine's clock.
    bool Taken() const;

private:
    uint64_t engine_ = 0;  // the engine this hold was taken on; 0 while it is not taken
};

}  // namespace engine
