// The engine's seeded random source. The numbers depend only on the seed (xoshiro256** seeded
// through splitmix64, with the range mapping done here rather than by the standard library's
// distributions, whose output differs between implementations), so a run from a seed replays the
// same on every machine.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed);
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // Restarts the sequence as if the source had just been made with `seed`.
    void seed(uint64_t seed);

    // An integer in [min, max): max is exclusive. When max <= min the result is min.
    [[nodiscard]] int range(int min, int max);
    // A float in [min, max], both ends included. With max < min the result lies in [max, min].
    [[nodiscard]] float range(float min, float max);
    // A float in [0, 1], both ends included (in steps of 2^-24).
    [[nodiscard]] float value();

    // The raw 64-bit output of the generator.
    [[nodiscard]] uint64_t nextU64();
    // An integer in [0, bound) without modulo bias; 0 when bound is 0.
    [[nodiscard]] uint64_t below(uint64_t bound);

private:
    uint64_t state_[4] = {};
};

} // namespace engine
