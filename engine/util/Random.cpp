#include "engine/util/Random.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t splitmix64(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr uint64_t kFloatSteps = uint64_t{1} << 24; // float has a 24-bit significand

} // namespace

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the 256-bit state; it never yields the
    // all-zero state from which xoshiro would not move.
    uint64_t x = seed;
    for (uint64_t& s : state_) {
        s = splitmix64(x);
    }
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

uint64_t Random::below(uint64_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Rejection of the top partial block of 2^64 keeps every value equally likely.
    const uint64_t threshold = (0 - bound) % bound; // == 2^64 mod bound
    for (;;) {
        const uint64_t r = nextU64();
        if (r >= threshold) {
            return r % bound;
        }
    }
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(below(span)));
}

float Random::value() {
    // 2^24 + 1 equally likely steps from 0 to 1, so both ends can come out.
    return static_cast<float>(below(kFloatSteps + 1)) / static_cast<float>(kFloatSteps);
}

float Random::range(float min, float max) {
    const float t = value();
    if (t >= 1.0f) {
        return max;
    }
    if (t <= 0.0f) {
        return min;
    }
    const float v = min + (max - min) * t;
    // Rounding of the product must not step outside the range.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

} // namespace engine
