// Test helper: while one lives, this process can open no file (EMFILE), even as root.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace profiles_testing {

// Lowers the soft limit of open descriptors to the lowest free one; puts it back when it ends.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowest = ::dup(0);
        if (lowest >= 0) ::close(lowest);
        rlimit low = saved_;
        low.rlim_cur = lowest >= 0 ? static_cast<rlim_t>(lowest) : 0;
        ok_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~NoFreeDescriptors() { Lift(); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    bool Ok() const { return ok_; }
    void Lift() {
        if (ok_) ::setrlimit(RLIMIT_NOFILE, &saved_);
        ok_ = false;
    }

private:
    rlimit saved_{};
    bool ok_ = false;
};

}  // namespace profiles_testing
