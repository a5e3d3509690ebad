#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace engine {
class HouseAdService;
}

namespace ads {

// Keeps the shown card's countdown and close control up to date with the service.
class AdCardView : public engine::Component {
public:
    engine::HouseAdService* service = nullptr;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> note;
    engine::Ref<engine::SceneObject> closeButton;

    void OnUpdate() override;
    // The card went away with its scene: the ad ends with it, so it cannot block the next one.
    void OnRemove() override;
    void Refresh();
};

}  // namespace ads
