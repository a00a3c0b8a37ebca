// What the subsystems below the navigation controller read of it, without depending on it.
#pragma once

namespace shell {

// The navigation controller lives above the game, the graphs, the joypads and the profiles:
// it provides these facts here, and they ask here, the one way of asking.
class NavigationFacts {
public:
    virtual ~NavigationFacts();

    // True when the device was classified as a tablet at start-up; rotation does not change it.
    virtual bool IsTablet() const = 0;
    // True from a start without a usable default player until the first game is started.
    virtual bool FirstTimeExist() const = 0;

    // The navigation controller of the main scene; null outside it and before it is created.
    static const NavigationFacts* Current() { return current_; }
    // Makes `facts` the current provider, replacing any other.
    static void Provide(const NavigationFacts* facts) { current_ = facts; }
    // Clears the current provider if it is `facts`; another provider stays.
    static void Withdraw(const NavigationFacts* facts) {
        if (current_ == facts) current_ = nullptr;
    }

private:
    inline static const NavigationFacts* current_ = nullptr;
};

}  // namespace shell
