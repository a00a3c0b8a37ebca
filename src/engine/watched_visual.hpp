// Widgets whose public fields decide what is seen; the engine asks them after each frame whether
// anything changed, so that a plain field write (`label->text = ...`) is drawn without a setter.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class WatchedVisual {
public:
    WatchedVisual(const WatchedVisual&) = delete;
    WatchedVisual& operator=(const WatchedVisual&) = delete;

    // Whether the widget takes part in drawing now (its element is shown).
    virtual bool VisualShown() const = 0;
    // True once after each change of what the widget shows; it remembers what it reported.
    virtual bool TakeVisualChange() = 0;
    // True while it changes by itself from frame to frame (a running cross-fade).
    virtual bool VisualAnimating() const { return false; }

    // Every widget alive, in no particular order.
    static const std::vector<WatchedVisual*>& All() { return all_; }

protected:
    WatchedVisual();
    virtual ~WatchedVisual();

private:
    static std::vector<WatchedVisual*> all_;
    size_t index_ = 0;
};

}  // namespace engine
