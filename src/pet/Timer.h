#pragma once

#include "foundation/PersistentSingleton.h"
#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>

namespace pet {

class Stats;

// Measures how long the game was closed, once per launch, and stamps the time into the save
// ten times a second while the game runs (the file takes the latest stamp once a second). It also counts down the grace period that keeps
// interstitial ads away from the first two minutes of play.
class Timer : public foundation::PersistentSingleton<Timer> {
public:
    Timer() { (void)kResets; }

    engine::DateTime currentDate;  // local time of this launch's start
    // Seconds between the last stamp and this launch, as text; "0" until measured.
    std::string difference = "0";
    inline static float timeToInterestialAd = 120.0f;

    void OnStart() override;
    // Back from the background (a phone's hidden browser tab, which ran no frames): the time
    // away counts as the time between two launches does, once, for the pet shown now or the next
    // one loaded.
    void OnForeground() override;

    // The offline seconds `stats` should decay by. The launch's offline time belongs to the home
    // scene of the launch: a Stats of a later home scene loads values saved moments ago, so
    // it gets 0 rather than the same decay again.
    float OfflineSecondsFor(const Stats& stats);

private:
    engine::Routine SaveTime();
    // The seconds from the save's time stamp to now, as text, into `difference`.
    void MeasureAway(const engine::DateTime& now);

    bool decayHandedOut_ = false;
    engine::Ref<const Stats> decayOwner_;

    inline static const bool kResets = engine::StaticState::OnReset([] { timeToInterestialAd = 120.0f; });
};

}  // namespace pet
