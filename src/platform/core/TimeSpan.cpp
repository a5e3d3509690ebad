/*
 * Formats a tick count by splitting its magnitude into days, clock time and fraction, printed one
 * after another into a fixed buffer.
 */
#include "platform/core/TimeSpan.h"

#include <cstdio>

namespace engine {

std::string TimeSpan::ToString() const {
    // Negating after the unsigned cast also works for the smallest int64, whose magnitude no
    // signed value can hold.
    std::uint64_t t = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t fraction = t % kTicksPerSecond;
    std::uint64_t seconds = t / kTicksPerSecond;
    const std::uint64_t days = seconds / 86400;
    seconds %= 86400;
    char buf[64];
    int n = 0;
    if (ticks < 0) buf[n++] = '-';
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - static_cast<unsigned>(n), "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - static_cast<unsigned>(n), "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(seconds / 3600), static_cast<unsigned long long>(seconds / 60 % 60),
                       static_cast<unsigned long long>(seconds % 60));
    // One tick is the seventh decimal, so 25 ticks are padded to ".0000025".
    if (fraction > 0) std::snprintf(buf + n, sizeof buf - static_cast<unsigned>(n), ".%07llu", static_cast<unsigned long long>(fraction));
    return buf;
}

}  // namespace engine
