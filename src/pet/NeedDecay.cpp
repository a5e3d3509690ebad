/*
 * Converts offline time into need points and back. SecondsUntilBelow inverts the rate Apply spends
 * by, so a forecast and the later decay agree.
 */
#include "pet/NeedDecay.h"

#include <cmath>

namespace pet {

const char* NeedName(Need need) {
    static constexpr std::array<const char*, kNeedCount> kNames = {"hunger", "health", "happy", "energy"};
    return kNames[static_cast<std::size_t>(need)];
}

float NeedDecay::Points(float offlineSeconds) { return std::fabs(offlineSeconds / kSecondsPerPoint); }

NeedValues NeedDecay::Apply(const NeedValues& stored, float points, bool sleeping) {
    NeedValues out = stored;
    for (Need need : kNeeds) {
        float& v = out[static_cast<std::size_t>(need)];
        // 600 offline seconds make 2 points: a need at 50 falls to 48, a sleeping turtle's energy
        // rises to 54.
        v = need == Need::Energy && sleeping ? v + 2.0f * points : v - points;
    }
    return out;
}

std::optional<double> NeedDecay::SecondsUntilBelow(Need need, float value, float level, bool sleeping) {
    if (need == Need::Energy && sleeping) return std::nullopt;
    // From 42 down to 30 takes 12 points, or 3600 seconds.
    if (value < level) return 0.0;
    // At exactly `level` the need is not below it yet; the next moment it is.
    return static_cast<double>(value - level) * kSecondsPerPoint;
}

}  // namespace pet
