#include "wardrobe/DailyGift.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "wardrobe/TurtleEditorManager.h"

#include <fmt/format.h>

namespace wardrobe {

namespace keys = foundation::SaveKeys;

namespace {

constexpr std::int64_t kTicksPerDay = engine::TimeSpan::kTicksPerSecond * 24 * 60 * 60;
constexpr float kWaitingAlpha = 0.4f;

}  // namespace

std::int64_t DailyGift::Today() { return engine::Clock::Now().ticks / kTicksPerDay; }

// A day other than the stored one, later or (the clock turned back) earlier: a clock that was
// once wrong must not hold the gift back for days.
bool DailyGift::Ready() {
    const engine::SaveStore& store = engine::SaveStore::Current();
    return !store.HasKey(keys::kGiftDay) || store.GetInt(keys::kGiftDay) != Today();
}

std::int64_t DailyGift::SecondsToNext() {
    if (Ready()) return 0;
    const engine::DateTime midnight{(Today() + 1) * kTicksPerDay, engine::DateTime::Kind::Local};
    const engine::TimeSpan left = midnight - engine::Clock::Now();
    const std::int64_t perSecond = engine::TimeSpan::kTicksPerSecond;
    return left.ticks <= 0 ? 1 : (left.ticks + perSecond - 1) / perSecond;
}

std::string DailyGift::FormatWait(std::int64_t seconds) {
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void DailyGift::OnStart() {
    if (engine::Image* p = picture.Get()) pictureAlpha_ = p->color.a;
    Refresh();
}

void DailyGift::OnUpdate() { Refresh(); }

void DailyGift::Press() {
    if (!Ready()) {
        engine::Log("daily gift: the next one in " + FormatWait(SecondsToNext()));
        Refresh();
        return;
    }
    // The day is written first and alone: a save that cannot keep it gives no gift, or a full
    // disk would hand out a wearable at every press.
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction day(store);
    store.SetInt(keys::kGiftDay, static_cast<int>(Today()));
    if (!day.Commit()) {
        engine::LogWarning("daily gift: the save refused the day, so no gift is given");
        return;
    }
    if (TurtleEditorManager* e = editor.Get()) e->UnlockHandler();
    Refresh();
}

void DailyGift::Refresh() {
    const std::int64_t seconds = SecondsToNext();
    if (seconds == shownSeconds_) return;
    const bool waiting = seconds > 0;
    if ((shownSeconds_ > 0) != waiting || shownSeconds_ < 0) {
        if (engine::SceneObject* plate = countdownPlate.Get()) plate->SetActive(waiting);
        if (engine::Image* p = picture.Get()) p->color.a = waiting ? pictureAlpha_ * kWaitingAlpha : pictureAlpha_;
    }
    shownSeconds_ = seconds;
    if (waiting)
        if (engine::Text* t = countdown.Get()) t->SetKey("wardrobe.gift.next", {FormatWait(seconds)});
}

}  // namespace wardrobe
