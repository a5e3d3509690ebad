/*
 * Works out which kind of offer a rewarded ad counts as, and keeps the one factory that AddTo
 * calls to make a scene's ad manager.
 */
#include "foundation/SceneAds.h"

#include "platform/core/SceneObject.h"

namespace foundation {

namespace {

SceneAds::Factory& Installed() {
    static SceneAds::Factory factory;
    return factory;
}

}  // namespace

AdOffer SceneAds::OfferKind() const {
    if (minigame) return AdOffer::Jackpot;
    // Tested before unlockItem, so a pending wardrobe reward wins even in the main scene.
    if (TurtleEditor || UnlockNewItem || wardrobe) return AdOffer::Wardrobe;
    return MainScene && unlockItem ? AdOffer::Item : AdOffer::Coins;
}

void SceneAds::Install(Factory factory) { Installed() = std::move(factory); }

SceneAds* SceneAds::AddTo(engine::SceneObject& object) { return Installed() ? Installed()(object) : nullptr; }

}  // namespace foundation
