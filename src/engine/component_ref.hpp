// A weak reference to a component, for references that outlive a frame (callbacks above all).
#pragma once

#include <memory>
#include <utility>

#include "engine/component.hpp"

namespace engine {

// Gives the component while it lives and its element (and every element above it) is not
// destroyed, and null after that: like ElementHandle, a component whose element is destroyed is
// gone for its references at once, though it is freed only when the frame ends.
template <class T = Component>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c) : life_(c ? ComponentLife::Of(*c) : nullptr) {}  // NOLINT: stands in for a pointer
    T* Get() const { return static_cast<T*>(ComponentLife::Live(life_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* c) const { return Get() == c; }
    void Reset() { life_.reset(); }

private:
    std::shared_ptr<Component* const> life_;
};

// `f` wrapped so that it runs only while `owner` is there for a ComponentRef; any result is
// dropped. Callbacks that arrive after their component is gone then do nothing.
template <class F>
auto WhileAlive(const Component* owner, F f) {
    return [ref = ComponentRef<const Component>(owner), f = std::move(f)](auto&&... args) mutable {
        if (ref) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
