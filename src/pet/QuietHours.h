#pragma once

#include "platform/core/DateTime.h"

#include <string>

namespace pet {

// The hours of the night the player will not visit (22:00 to 08:00 unless chosen otherwise), in
// minutes after local midnight. A start equal to the end means no quiet hours at all.
struct QuietHours {
    static constexpr int kMinutesPerDay = 24 * 60;
    static constexpr int kDefaultStart = 22 * 60;
    static constexpr int kDefaultEnd = 8 * 60;
    static constexpr int kStep = 30;  // the settings move either end by half an hour

    int start = kDefaultStart;
    int end = kDefaultEnd;

    // As the save holds them; a value outside the day (an edited save) reads as its default.
    static QuietHours Load();
    void Save() const;

    bool Off() const { return start == end; }

    // The next quiet hours that have not ended at `utcNow`, in universal time: the ones under way
    // start at `utcNow`. Local midnights and daylight-saving changes are the zone's (TZ decides).
    struct Period {
        engine::DateTime start;
        engine::DateTime end;
    };
    Period Next(const engine::DateTime& utcNow) const;

    // "22:00".
    static std::string Clock(int minutes);
    // `minutes` moved by `steps` half hours, kept within the day.
    static int Moved(int minutes, int steps);
};

}  // namespace pet
