#pragma once

#include "pet/NeedDecay.h"
#include "pet/QuietHours.h"
#include "platform/core/DateTime.h"

#include <array>
#include <optional>
#include <string>

namespace pet {

// When each need will drop below the mark where it shows (NeedDecay::kLowNeed) if the game stays
// closed from now, by the decay the game applies at its next launch, and what that means for the
// coming quiet hours: a player can plan the last visit of the evening.
struct NeedForecast {
    enum class Night {
        None,         // a need drops before the quiet hours begin: the times say all
        FineThrough,  // nothing drops before the quiet hours end
        DropsInside,  // something drops while the player sleeps: visit before they begin
    };

    // Universal moments; `now` for a need already low, none for one that never drops.
    std::array<std::optional<engine::DateTime>, kNeedCount> lowAt{};
    Night night = Night::None;
    QuietHours::Period quiet{};  // the coming quiet hours (meaningless when they are off)

    static NeedForecast Make(const NeedValues& needs, bool sleeping, const engine::DateTime& utcNow,
                             const QuietHours& quietHours);

    // "18:40", or "tomorrow 07:10" past the local midnight after `utcNow` (the key
    // "forecast.tomorrow" in the language shown); local time with the zone's daylight saving.
    static std::string LocalClock(const engine::DateTime& moment, const engine::DateTime& utcNow);
};

}  // namespace pet
