#pragma once

#include "platform/core/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A moment in ticks of 100 nanoseconds since 0001-01-01 00:00:00, either local time or universal
// time. Local and universal convert with the zone offset in force at that moment (TZ decides).
struct DateTime {
    enum class Kind { Local, Universal };
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    Kind kind = Kind::Local;

    static DateTime UtcNow();
    static DateTime Now();  // local
    // "2024-01-01T10:00:00" (local time), with an optional ".fff" and a trailing "Z" for universal time.
    static std::optional<DateTime> ParseIso(std::string_view text);
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind);

    DateTime ToUniversal() const;
    DateTime ToLocal() const;

    // The 64-bit form of a local time: bit 63 set, bit 62 clear, bits 0..61 the universal ticks.
    std::int64_t ToBinary() const;
    static std::optional<DateTime> FromBinary(std::int64_t data);
    // The moment a 64-bit form stands for, as universal time. The local-time form converts
    // exactly (it holds universal ticks); a form of wall-clock ticks (bits 62 and 63 clear) is
    // placed with the offset the zone had at that reading, and a universal form as it is.
    static std::optional<DateTime> MomentFromBinary(std::int64_t data);

    // "MM/dd/yyyy HH:mm:ss", the date-time text the game shows and logs.
    std::string ToString() const;
    std::string ToIsoString() const;

    TimeSpan operator-(const DateTime& other) const;  // both taken as universal moments
    DateTime operator+(TimeSpan span) const { return {ticks + span.ticks, kind}; }
    bool operator==(const DateTime&) const = default;
};

}  // namespace engine
