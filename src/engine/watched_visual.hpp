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
    // True while a shown widget changes by itself. Only widgets that said they started
    // animating are asked; those that stopped are dropped from the list.
    static bool AnyAnimating();

protected:
    WatchedVisual();
    virtual ~WatchedVisual();
    // A widget calls this when it starts changing by itself (a cross-fade begins).
    void NoteAnimating();

private:
    static std::vector<WatchedVisual*> all_;
    static std::vector<WatchedVisual*> animating_;
    size_t index_ = 0;
    bool inAnimating_ = false;
};

}  // namespace engine
