// The navigation controller's first-run flag, as the account screens below it can see it.
#pragma once

namespace profiles {

// The navigation controller lives in the shell, above the profiles: it registers itself here,
// so that the account screens can read its flag without depending on it.
class FirstRunFlag {
public:
    virtual ~FirstRunFlag() = default;
    // True from a start without a usable default player until the first game is started.
    virtual bool FirstTimeExist() const = 0;

    // The registered navigation controller; none outside the main scene.
    inline static const FirstRunFlag* registered = nullptr;
};

}  // namespace profiles
