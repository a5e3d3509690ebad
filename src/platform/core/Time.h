#pragma once

#include <cstdint>

namespace engine {

// The running engine's clock, read the way game code reads it. Game time stands still at time
// scale 0; in the physics phase the frame duration is the fixed step and the clock the step's time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static double GameTimeExact();
    static float UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
};

}  // namespace engine
