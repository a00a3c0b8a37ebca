// The navigation controller's device class, as the profile screens below it can see it.
#pragma once

namespace profiles {

// The navigation controller lives in the shell, above the profiles: it registers itself here,
// so that the chooser can lay out its grid by the device class without depending on it.
class DeviceClass {
public:
    virtual ~DeviceClass() = default;
    // True when the device was classified as a tablet at start-up; rotation does not change it.
    virtual bool IsTablet() const = 0;

    // The registered navigation controller; none outside the main scene and before it is created.
    inline static const DeviceClass* registered = nullptr;
};

}  // namespace profiles
