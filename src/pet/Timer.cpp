#include "pet/Timer.h"

#include "foundation/SaveKeys.h"
#include "pet/Stats.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <cmath>

namespace pet {

namespace keys = foundation::SaveKeys;

void Timer::OnStart() {
    engine::SaveStore& store = engine::SaveStore::Current();
    const engine::DateTime now = engine::Clock::UtcNow();
    currentDate = now.ToLocal();
    if (store.HasKey(keys::kMoney)) {
        auto stamp = keys::DecodeSysString(store.GetString(keys::kSysString));
        if (stamp) {
            engine::Log("oldDate: " + stamp->ToLocal().ToString());
            // Between instants, not local readings: the hour a daylight-saving change adds to or
            // takes from the clock is no time the turtle spent alone.
            const engine::TimeSpan span = now - *stamp;
            engine::Log("Difference: " + span.ToString());
            difference = engine::NumberFormat::Double(span.TotalSeconds());
        } else {
            // A saved game without a readable stamp can only come from a first launch that ended
            // within 0.1 s; there is no offline time to speak of.
            engine::LogWarning("No readable sysString in the save: counting 0 offline seconds");
            difference = "0";
        }
        if (Stats* stats = Stats::Instance()) stats->LoadStats();
    } else if (Stats* stats = Stats::Instance()) {
        stats->FirstPlay();
    }
    StartRoutine(SaveTime());
}

float Timer::OfflineSecondsFor(const Stats& stats) {
    if (!decayHandedOut_) {
        decayHandedOut_ = true;
        decayOwner_ = &stats;
    } else if (decayOwner_.Get() != &stats) {
        return 0.0f;
    }
    return engine::NumberFormat::ParseFloat(difference).value_or(0.0f);
}

engine::Routine Timer::SaveTime() {
    constexpr double kStep = 0.1;
    double counted = engine::Time::GameTimeExact();
    for (;;) {
        // A window at rest need not wake ten times a second for this: it comes at the next frame,
        // and the countdown takes every tenth of a second that went by.
        co_await engine::WaitAtLeast(static_cast<float>(kStep));
        // Reads see each stamp; the file takes the latest once a second, as a commit ten times a
        // second wrote some 150 MB of journal an hour for a second's worth of offline time.
        engine::SaveStore::Current().SetStringSoon(keys::kSysString, keys::EncodeSysString(engine::Clock::UtcNow()));
        const long steps = std::max(1L, std::lround((engine::Time::GameTimeExact() - counted) / kStep));
        counted += static_cast<double>(steps) * kStep;
        for (long i = 0; i < steps; ++i)
            if (timeToInterestialAd > 0.0f) timeToInterestialAd -= 0.1f;
    }
}

}  // namespace pet
