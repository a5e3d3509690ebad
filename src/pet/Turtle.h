#pragma once

#include "foundation/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <cstdint>

namespace pet {

// The home turtle's face: the current stage and the mouth and eye pictures that go with it.
// Care items set `stage` and call ChangeStage; after eating the face falls back to one chosen
// from the needs. Falling asleep and waking are saved, because a sleeping turtle regains energy
// while the game is closed.
class Turtle : public foundation::Singleton<Turtle> {
public:
    enum class Stage : std::int32_t {
        Normal, ClosedMouth, OpenedMouth, Eating, Washing, Sleeping, WashingTeeths, WakeUp, Sad, Tired, Ill,
    };

    engine::Ref<engine::SceneObject> Mouth;
    engine::Ref<engine::SceneObject> Eyes;
    engine::Ref<engine::SpriteRenderer> mouthSprite;
    engine::Ref<engine::SpriteRenderer> eyesSprite;
    Stage stage = Stage::Normal;
    engine::Ref<engine::SceneObject> sleepingMask;
    engine::SpritePtr normalMouth, closedMouthSprite, openedMouthSprite, washingTeethsSprite, eatingSprite, sadMouth,
        tiredMouth, illMouth;
    engine::SpritePtr normalEyes, sleepingEyes, openEyes, sadEyes, tiredEyes, illEyes;

    void OnStart() override;

    void ChangeStage();
    engine::Routine Eat();
    void WakeUp();
    void StateCheck();

private:
    void ShowMouth(const engine::SpritePtr& sprite);
    void ShowEyes(const engine::SpritePtr& sprite);
    void ShowMask(bool shown);
};

}  // namespace pet
