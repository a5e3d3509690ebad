#pragma once

#include <cstdint>

namespace engine {

// The one generator of the game. Seed it and every draw repeats.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // From `min` up to but excluding `max`; `min` when the range is empty.
    static int Range(int min, int max);
    // From `min` to `max`, both included.
    static float Range(float min, float max);
    // From 0 to 1, both included.
    static float Value();
};

}  // namespace engine
