#include "pet/QuietHours.h"

#include "foundation/SaveKeys.h"
#include "platform/storage/SaveStore.h"

#include <cstdint>
#include <cstdio>

namespace pet {

namespace keys = foundation::SaveKeys;

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * engine::TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = QuietHours::kMinutesPerDay * kTicksPerMinute;

int Stored(const char* key, int fallback) {
    const int v = engine::SaveStore::Current().GetInt(key, fallback);
    return v >= 0 && v < QuietHours::kMinutesPerDay ? v : fallback;
}

// The universal moment of `minutes` after the local midnight that starts `day` (local days).
engine::DateTime At(std::int64_t day, int minutes) {
    return engine::DateTime{day * kTicksPerDay + minutes * kTicksPerMinute, engine::DateTime::Kind::Local}.ToUniversal();
}

}  // namespace

QuietHours QuietHours::Load() { return {Stored(keys::kQuietStart, kDefaultStart), Stored(keys::kQuietEnd, kDefaultEnd)}; }

void QuietHours::Save() const {
    // Both ends or neither: a game killed between them must not keep half a choice.
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction both(store);
    store.SetInt(keys::kQuietStart, start);
    store.SetInt(keys::kQuietEnd, end);
    if (!both.Commit()) {
        store.SetInt(keys::kQuietStart, start);
        store.SetInt(keys::kQuietEnd, end);
    }
}

QuietHours::Period QuietHours::Next(const engine::DateTime& utcNow) const {
    const engine::DateTime local = utcNow.ToLocal();
    const std::int64_t today = local.ticks / kTicksPerDay;
    const engine::DateTime utc = utcNow.ToUniversal();
    // The end that comes first after `from`, looking from the day `day` on.
    auto nextEnd = [this](std::int64_t day, const engine::DateTime& from) {
        engine::DateTime e = At(day, end);
        while ((e - from).ticks <= 0) e = At(++day, end);
        return e;
    };
    // The quiet hours that began yesterday or today and have not ended yet are under way.
    for (std::int64_t day = today - 1; day <= today; ++day) {
        const engine::DateTime s = At(day, start);
        if ((utc - s).ticks < 0) continue;
        const engine::DateTime e = nextEnd(day, s);
        if ((e - utc).ticks > 0) return {utc, e};
    }
    engine::DateTime s = At(today, start);
    if ((s - utc).ticks <= 0) s = At(today + 1, start);
    return {s, nextEnd(s.ToLocal().ticks / kTicksPerDay, s)};
}

std::string QuietHours::Clock(int minutes) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

int QuietHours::Moved(int minutes, int steps) {
    const int moved = (minutes + steps * kStep) % kMinutesPerDay;
    return moved < 0 ? moved + kMinutesPerDay : moved;
}

}  // namespace pet
