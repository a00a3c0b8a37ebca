// The list of watched widgets: constant-time registration and removal by swapping with the last.
#include "engine/watched_visual.hpp"

namespace engine {

std::vector<WatchedVisual*> WatchedVisual::all_;
std::vector<WatchedVisual*> WatchedVisual::animating_;

WatchedVisual::WatchedVisual() : index_(all_.size()) { all_.push_back(this); }

void WatchedVisual::NoteAnimating() {
    if (inAnimating_) return;
    inAnimating_ = true;
    animating_.push_back(this);
}

bool WatchedVisual::AnyAnimating() {
    bool any = false;
    std::erase_if(animating_, [&](WatchedVisual* v) {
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
    WatchedVisual* last = all_.back();
    all_[index_] = last;
    last->index_ = index_;
    all_.pop_back();
}

}  // namespace engine
