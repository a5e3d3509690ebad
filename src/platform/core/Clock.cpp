/*
 * Answers time queries from a set moment if there is one and from the system clock otherwise; a
 * set moment moves only through Advance or another Set, and a static-state reset drops it.
 */
#include "platform/core/Clock.h"

#include "platform/core/StaticState.h"

#include <optional>

namespace engine {
namespace {

std::optional<DateTime>& SetMoment() {
    static std::optional<DateTime> moment;  // universal time
    return moment;
}

const bool kResets = StaticState::OnReset([] { SetMoment().reset(); });

}  // namespace

DateTime Clock::UtcNow() { return SetMoment() ? *SetMoment() : DateTime::UtcNow(); }
DateTime Clock::Now() { return UtcNow().ToLocal(); }
void Clock::Set(DateTime moment) { SetMoment() = moment.ToUniversal(); }
void Clock::UseSystemTime() { SetMoment().reset(); }
bool Clock::IsSet() { return SetMoment().has_value(); }

void Clock::Advance(double seconds) {
    // Does nothing on system time. Half a second adds 5,000,000 ticks.
    if (SetMoment()) SetMoment()->ticks += static_cast<std::int64_t>(seconds * TimeSpan::kTicksPerSecond);
}

}  // namespace engine
