/*
 * Walks through a list of cards and glides a hand over each. The index step_ carries the state: at
 * -1 the guide is closed, and updates, Next and Skip do nothing. Begin opens the first card, Next
 * moves on or finishes after the last, and Finish sets -1 again.
 */
#include "home/FirstVisitGuide.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <string>

namespace home {

namespace {
constexpr float kRestSeconds = 0.4f;
}

void FirstVisitGuide::OnStart() {
    if (newPet && engine::SaveStore::Current().GetInt(foundation::SaveKeys::kGuideShown) == 0) Begin();
}

void FirstVisitGuide::Begin() {
    // With no steps the guide stays closed, which keeps ShowStep's index valid.
    if (steps.empty()) return;
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
    ShowStep(0);
}

void FirstVisitGuide::Next() {
    if (step_ < 0) return;
    if (step_ + 1 < static_cast<int>(steps.size())) {
        ShowStep(step_ + 1);
        return;
    }
    Finish();
}

void FirstVisitGuide::Skip() {
    if (step_ >= 0) Finish();
}

void FirstVisitGuide::ShowStep(int index) {
    step_ = index;
    clock_ = 0.0f;
    const Step& s = steps[static_cast<std::size_t>(index)];
    if (engine::Text* t = text.Get()) t->SetKey(s.textKey);
    if (engine::Text* c = counter.Get()) c->SetPlain(std::to_string(index + 1) + " / " + std::to_string(steps.size()));
    if (engine::UiRect* h = hand.Get()) h->SetAnchoredPosition(s.handFrom);
    if (engine::SceneObject* c = carried.Get()) c->SetActive(s.carries);
}

void FirstVisitGuide::Finish() {
    step_ = -1;
    // Seen or skipped, it is not shown by itself again; a refused write only means it may be.
    engine::SaveStore::Current().SetInt(foundation::SaveKeys::kGuideShown, 1);
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

void FirstVisitGuide::OnUpdate() {
    if (step_ < 0) return;
    engine::UiRect* h = hand.Get();
    if (!h) return;
    clock_ += engine::Time::UnscaledDeltaTime();
    // One cycle lasts 1.2 + 0.4 = 1.6 seconds with the default handSeconds, which must be above
    // zero because it divides. During the rest t is held at 1. The curve starts and ends slowly:
    // at 0.3 seconds t is 0.25 and eased about 0.16.
    if (clock_ > handSeconds + kRestSeconds) clock_ = 0.0f;
    const float t = std::min(clock_ / handSeconds, 1.0f);
    const float eased = t * t * (3.0f - 2.0f * t);
    const Step& s = steps[static_cast<std::size_t>(step_)];
    h->SetAnchoredPosition(s.handFrom + (s.handTo - s.handFrom) * eased);
}

}  // namespace home
