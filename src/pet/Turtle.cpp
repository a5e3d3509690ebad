/*
 * Shows the turtle's state by swapping mouth and eye sprites and the sleeping mask. A caller sets
 * `stage` and then calls ChangeStage, since the field alone changes nothing on screen. OnStart
 * picks the first face from the saved sleeping flag or from Stats, and StateCheck picks again
 * after a meal. The flag written here is the one Stats reads at load to choose whether offline
 * energy rises or falls.
 */
#include "pet/Turtle.h"

#include "foundation/SaveKeys.h"
#include "pet/NeedDecay.h"
#include "pet/Stats.h"
#include "platform/storage/SaveStore.h"

namespace pet {

namespace keys = foundation::SaveKeys;

void Turtle::OnStart() {
    // The renderers must be found before the first ChangeStage: without them ShowMouth and
    // ShowEyes do nothing.
    if (engine::SceneObject* m = Mouth.Get()) mouthSprite = m->GetComponent<engine::SpriteRenderer>();
    if (engine::SceneObject* e = Eyes.Get()) eyesSprite = e->GetComponent<engine::SpriteRenderer>();
    // A turtle put to bed before the game closed is still asleep, however tired it is.
    if (engine::SaveStore::Current().GetInt(keys::kSleeping) == 1) {
        stage = Stage::Sleeping;
        ChangeStage();
    } else if (const Stats* stats = Stats::Instance()) {
        if (stats->energy < NeedDecay::kLowNeed)
            stage = Stage::Tired;
        else if (stats->health < NeedDecay::kLowNeed)
            stage = Stage::Ill;
    }
    ChangeStage();
}

void Turtle::ShowMouth(const engine::SpritePtr& sprite) {
    if (engine::SpriteRenderer* r = mouthSprite.Get()) r->sprite = sprite;
}

void Turtle::ShowEyes(const engine::SpritePtr& sprite) {
    if (engine::SpriteRenderer* r = eyesSprite.Get()) r->sprite = sprite;
}

void Turtle::ShowMask(bool shown) {
    if (engine::SceneObject* m = sleepingMask.Get()) m->SetActive(shown);
}

void Turtle::ChangeStage() {
    // Stages that set only the mouth keep the eyes of the stage before.
    switch (stage) {
        case Stage::Normal:
            ShowMouth(normalMouth);
            ShowEyes(normalEyes);
            break;
        case Stage::ClosedMouth: ShowMouth(closedMouthSprite); break;
        case Stage::OpenedMouth: ShowMouth(openedMouthSprite); break;
        case Stage::Eating:
            ShowMouth(eatingSprite);
            // Eating ends by itself: Eat waits two seconds and hands over to StateCheck.
            StartRoutine(Eat());
            break;
        case Stage::Washing: ShowMouth(openedMouthSprite); break;
        case Stage::Sleeping:
            ShowMouth(openedMouthSprite);
            ShowEyes(sleepingEyes);
            ShowMask(true);
            engine::SaveStore::Current().SetInt(keys::kSleeping, 1);
            break;
        case Stage::WashingTeeths: ShowMouth(washingTeethsSprite); break;
        case Stage::WakeUp:
            ShowMouth(closedMouthSprite);
            ShowEyes(openEyes);
            ShowMask(false);
            engine::SaveStore::Current().SetInt(keys::kSleeping, 0);
            break;
        case Stage::Sad:
            ShowMouth(sadMouth);
            ShowEyes(sadEyes);
            break;
        case Stage::Tired:
            ShowMouth(tiredMouth);
            ShowEyes(tiredEyes);
            break;
        case Stage::Ill:
            ShowMouth(illMouth);
            ShowEyes(illEyes);
            break;
    }
}

engine::Routine Turtle::Eat() {
    co_await engine::Wait(2.0f);
    StateCheck();
}

void Turtle::StateCheck() {
    // The mask and "Sleeping" are left alone: only the wake-up button wakes the turtle.
    const Stats* stats = Stats::Instance();
    // Without a Stats object both needs count as full, which gives the Normal face.
    const float energy = stats ? stats->energy : 100.0f;
    const float health = stats ? stats->health : 100.0f;
    // Tiredness wins over illness: energy 20 with health 10 shows Tired. Exactly 30 is not low
    // yet.
    if (energy < NeedDecay::kLowNeed)
        stage = Stage::Tired;
    else if (health < NeedDecay::kLowNeed)
        stage = Stage::Ill;
    else
        stage = Stage::Normal;
    ChangeStage();
}

void Turtle::WakeUp() {
    // Going through the stage hides the mask and clears the saved flag together.
    stage = Stage::WakeUp;
    ChangeStage();
}

}  // namespace pet
