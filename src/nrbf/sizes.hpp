// Sizes computed from counts a stream declares, in 64 bits whatever size_t is: on a 32-bit
// target a count times an element size easily passes 2^32, and wrapped it looks small and valid.
#pragma once

#include <cstdint>
#include <limits>

namespace nrbf {

inline constexpr std::uint64_t kSizeOverflow = std::numeric_limits<std::uint64_t>::max();

// count * each + extra, or kSizeOverflow when that does not fit in 64 bits, so that every
// comparison with what is available fails.
constexpr std::uint64_t SizeOf(std::uint64_t count, std::uint64_t each, std::uint64_t extra = 0) {
    std::uint64_t product = 0;
    std::uint64_t sum = 0;
    if (__builtin_mul_overflow(count, each, &product) || __builtin_add_overflow(product, extra, &sum)) {
        return kSizeOverflow;
    }
    return sum;
}

}  // namespace nrbf
