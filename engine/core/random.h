#pragma once

#include <cstdint>

namespace engine {

// Seeded and the same on every machine, so a play with a fixed seed always runs alike.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [a, b].
    static float Range(float a, float b);
    // Uniform in [a, b); a when b <= a.
    static int Range(int a, int b);
    static float value();  // [0, 1]

private:
    static uint64_t Next();
    static inline uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace engine
