// Radio callbacks may arrive after the component that asked for them is gone: this drops them then.
#pragma once

#include <memory>
#include <utility>

namespace joypad {

class CallbackGuard {
public:
    // `f` wrapped so that it runs only while this guard (and so its owner) is alive.
    template <class F>
    auto Wrap(F f) const {
        std::weak_ptr<const int> alive = token_;
        return [alive, f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace joypad
