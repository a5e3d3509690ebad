#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace pet {

// The four needs in their fixed order (the bars, the care items' bonuses, the pop-ups).
enum class Need : std::size_t { Hunger, Health, Happy, Energy };
inline constexpr std::size_t kNeedCount = 4;
using NeedValues = std::array<float, kNeedCount>;
inline constexpr std::array<Need, kNeedCount> kNeeds = {Need::Hunger, Need::Health, Need::Happy, Need::Energy};
// "hunger", "health", "happy", "energy": the save's keys and the texts' names for them.
const char* NeedName(Need need);

// What the game does to the needs while it is closed, in one place: Stats applies it at launch,
// the welcome-back panel reports what it applied, the forecast looks ahead with it.
class NeedDecay {
public:
    // Offline seconds per point of decay.
    static constexpr float kSecondsPerPoint = 300.0f;
    // Below this a need shows on the face (tired under 30 energy, ill under 30 health); the
    // forecast holds hunger and happiness to the same mark, as they have no face of their own.
    static constexpr float kLowNeed = 30.0f;

    // Points of decay for `offlineSeconds`; a clock set back counts like time passed, so winding
    // the phone back never heals the turtle.
    static float Points(float offlineSeconds);
    // `stored` after `points` of decay, not yet brought into 0..100 (Stats does that for every
    // change alike): each need falls by the points, but a sleeping turtle's energy rises by twice
    // as many.
    static NeedValues Apply(const NeedValues& stored, float points, bool sleeping);
    // Seconds from now until `value` of `need` first lies below `level` if the game stays closed;
    // 0 when it already does, none when it never will (the energy of a sleeping turtle, which
    // only rises, however low it is now).
    static std::optional<double> SecondsUntilBelow(Need need, float value, float level, bool sleeping);
};

}  // namespace pet
