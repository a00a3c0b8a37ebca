// The list of changed widgets: each widget knows its slot, so listing it twice or forgetting it
// when it is deleted costs one step.
#include "engine/watched_visual.hpp"

#include <algorithm>

namespace engine {

std::vector<WatchedVisual*> WatchedVisual::changed_;
std::vector<WatchedVisual*> WatchedVisual::animating_;

void WatchedVisual::NoteVisualChange() {
    if (changedAt_ != kNotListed) return;
    changedAt_ = changed_.size();
    changed_.push_back(this);
}

void WatchedVisual::ClearChanged() {
    for (WatchedVisual* v : changed_)
        if (v) v->changedAt_ = kNotListed;
    changed_.clear();
}

void WatchedVisual::NoteAnimating() {
    if (inAnimating_) return;
    inAnimating_ = true;
    animating_.push_back(this);
}

bool WatchedVisual::AnyAnimating() {
    bool any = false;
    std::erase_if(animating_, [&](WatchedVisual* v) {
        // What it shows moved on since the last frame, or reached its end.
        v->NoteVisualChange();
        if (!v->VisualAnimating()) {
            v->inAnimating_ = false;
            return true;
        }
        // A hidden widget stays listed: it may be shown again before its change ends.
        if (v->VisualShown()) any = true;
        return false;
    });
    return any;
}

WatchedVisual::~WatchedVisual() {
    if (inAnimating_) std::erase(animating_, this);
    if (changedAt_ != kNotListed) changed_[changedAt_] = nullptr;
}

}  // namespace engine
