/*
 * Draws floats and integers from one shared 64-bit state, so the order of calls decides the
 * values.
 */
#include "engine/core/random.h"

namespace engine {

void Random::InitState(uint64_t seed) {
    state_ = seed ^ 0x9E3779B97F4A7C15ULL;
    Next();
}

// splitmix64: small, fast and portable.
uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The shift keeps 24 bits, which a float holds exactly; dividing by the largest such value makes 1
// reachable.
float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
    // Returns without drawing, so the sequence does not advance.
    if (b <= a) return a;
    // Widened first, because b - a can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
