/*
 * Converts the manager's remaining time into mask padding each frame: with 5 of 20 seconds left on
 * a bar 200 wide, 150 is hidden.
 */
#include "minigames/tiles/KremowkaAnimator.h"

#include "minigames/tiles/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace Project {

void KremowkaAnimator::OnUpdate() {
    engine::RectMask* mask = _rectMask2D.Get();
    GameManager* manager = GameManager::Instance();
    if (!mask || !manager) return;
    const float max = manager->MaxTime();
    // A zero maximum counts as empty, avoiding a division by zero.
    const float t = max == 0.0f ? 0.0f : std::clamp(manager->TimeLeft() / max, 0.0f, 1.0f);
    const engine::UiRect* rect = mask->Object().GetComponent<engine::UiRect>();
    const float w = rect ? rect->Width() : 0.0f;
    mask->padding = {0.0f, 0.0f, w * (1.0f - t), 0.0f};
}

}  // namespace Project
