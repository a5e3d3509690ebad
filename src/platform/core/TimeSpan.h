#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A signed length of time in ticks of 100 nanoseconds.
struct TimeSpan {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    std::int64_t ticks = 0;

    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
    // [-][d.]hh:mm:ss[.fffffff], as in "1.02:03:04.5000000" or "-00:10:00".
    std::string ToString() const;
    bool operator==(const TimeSpan&) const = default;
};

}  // namespace engine
