// PCG32 (XSH RR): small, fast and identical on every platform, unlike the standard distributions.
#include "engine/default_random.hpp"

namespace engine {

void DefaultRandom::Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t DefaultRandom::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t DefaultRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r % span));
}

float DefaultRandom::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

}  // namespace engine
