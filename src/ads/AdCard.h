#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/services/HouseAdService.h"

namespace ads {

// Draws the house ad on screen: a full-screen card over the scene, which stands still under it
// (game time stopped, taps taken by the card) until the player closes it.
class AdCard : public engine::HouseAdPresenter {
public:
    void Open(engine::HouseAdService& service) override;
    void Close() override;

    // The key of the card's headline, one per card.
    static const char* HeadlineKey(int card);

private:
    engine::Ref<engine::SceneObject> canvas_;
    float timeScale_ = 1.0f;
    bool open_ = false;
};

}  // namespace ads
