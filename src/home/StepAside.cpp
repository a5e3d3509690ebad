#include "home/StepAside.h"

#include "home/Item.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

#include <cmath>

namespace home {

void StepAside::OnStart() {
    if (const auto* rect = Object().GetComponent<engine::UiRect>()) restY_ = rect->anchoredPosition.y;
}

void StepAside::OnUpdate() {
    auto* rect = Object().GetComponent<engine::UiRect>();
    if (!rect) return;
    const Item* item = Item::Instance();
    const float target = item && item->Dragging() ? asideScale : 1.0f;
    float scale = rect->localScale.x;
    if (scale == target) return;
    // Eased by the real frame time, so an ad's stopped clock cannot leave the panel shrunk.
    scale += (target - scale) * (1.0f - std::exp(-speed * engine::Time::UnscaledDeltaTime()));
    if (std::fabs(target - scale) < 0.005f) scale = target;
    rect->localScale = {scale, scale, 1.0f};
    // The top edge stays where it is: the panel gives up the room below it.
    rect->anchoredPosition.y = restY_ + (1.0f - scale) * rect->sizeDelta.y / 2.0f;
}

}  // namespace home
