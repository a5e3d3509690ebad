/*
 * Projects the moment each need turns low and sets the earliest of them against the coming quiet
 * hours. Make works in universal time throughout; only LocalClock turns a moment into the player's
 * local reading.
 */
#include "pet/NeedForecast.h"

#include "platform/core/TimeSpan.h"
#include "platform/resources/Strings.h"

#include <cstdint>

namespace pet {

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * engine::TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

}  // namespace

NeedForecast NeedForecast::Make(const NeedValues& needs, bool sleeping, const engine::DateTime& utcNow,
                                const QuietHours& quietHours) {
    NeedForecast f;
    const engine::DateTime now = utcNow.ToUniversal();
    std::optional<engine::DateTime> first;
    for (Need need : kNeeds) {
        const auto i = static_cast<std::size_t>(need);
        const auto seconds = NeedDecay::SecondsUntilBelow(need, needs[i], NeedDecay::kLowNeed, sleeping);
        if (!seconds) continue;
        f.lowAt[i] = now + engine::TimeSpan::FromSeconds(*seconds);
        if (!first || (*f.lowAt[i] - *first).ticks < 0) first = f.lowAt[i];
    }
    // With equal ends there is no night to judge, so `quiet` keeps its default and `night` stays
    // None.
    if (quietHours.Off()) return f;
    f.quiet = quietHours.Next(now);
    // For quiet hours from 22:00 to 08:00, a first drop at exactly 08:00 is FineThrough, one at
    // exactly 22:00 is DropsInside, and 21:59 leaves None.
    if (!first || (*first - f.quiet.end).ticks >= 0)
        f.night = Night::FineThrough;
    else if ((*first - f.quiet.start).ticks >= 0)
        f.night = Night::DropsInside;
    return f;
}

std::string NeedForecast::LocalClock(const engine::DateTime& moment, const engine::DateTime& utcNow) {
    const engine::DateTime local = moment.ToLocal();
    // The minute it happens in: a player told 18:40 for 18:40:50 comes back in time.
    const std::int64_t minutes = local.ticks % kTicksPerDay / kTicksPerMinute;
    const std::string clock = QuietHours::Clock(static_cast<int>(minutes));
    // Calendar days, not 24 hours: ten past midnight seen from 23:50 is already tomorrow.
    const std::int64_t days = local.ticks / kTicksPerDay - utcNow.ToLocal().ticks / kTicksPerDay;
    return days > 0 ? engine::Tr("forecast.tomorrow", {clock}) : clock;
}

}  // namespace pet
