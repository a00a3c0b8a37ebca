// The shared random generator: a seedable PCG-style generator with the same results everywhere.
#pragma once

#include <cstdint>

#include "engine/services.hpp"

namespace engine {

class DefaultRandom final : public RandomService {
public:
    explicit DefaultRandom(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed) override;
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    float Value() override;
    uint32_t Next();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
