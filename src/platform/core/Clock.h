#pragma once

#include "platform/core/DateTime.h"

namespace engine {

// The wall clock the game reads. Tests and the command line set it; once set it advances with
// the frames (their real durations), so a headless run sees time pass exactly as simulated.
class Clock {
public:
    static DateTime Now();  // local time
    static DateTime UtcNow();
    static void Set(DateTime moment);
    static void UseSystemTime();
    static bool IsSet();
    static void Advance(double seconds);  // called by the engine each frame
};

}  // namespace engine
