// The list of watched widgets: constant-time registration and removal by swapping with the last.
#include "engine/watched_visual.hpp"

namespace engine {

std::vector<WatchedVisual*> WatchedVisual::all_;

WatchedVisual::WatchedVisual() : index_(all_.size()) { all_.push_back(this); }

WatchedVisual::~WatchedVisual() {
    WatchedVisual* last = all_.back();
    all_[index_] = last;
    last->index_ = index_;
    all_.pop_back();
}

}  // namespace engine
