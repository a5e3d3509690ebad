#pragma once

namespace engine {

// Four 32-bit float channels from 0 to 1. Values outside that range are kept exactly as set:
// the game steps an opacity past 1 and below 0 and stores what it reads back.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
