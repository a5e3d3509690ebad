/*
 * Sets or clears the default ad service and the scenes' ad component maker together.
 */
#include "ads/HouseAds.h"

#include "ads/AdCard.h"
#include "ads/AdMobManager.h"
#include "platform/core/SceneObject.h"

namespace ads {

void InstallHouseAds(std::shared_ptr<engine::HouseAdService> service) {
    static AdCard card;
    if (!service) {
        engine::SetDefaultAdService(nullptr);
        foundation::SceneAds::Install(nullptr);
        return;
    }
    // The card is static because the service is handed its address and lives on after this call.
    service->SetPresenter(&card);
    engine::SetDefaultAdService(std::move(service));
    foundation::SceneAds::Install([](engine::SceneObject& object) -> foundation::SceneAds* {
        return object.AddComponent<AdMobManager>();
    });
}

}  // namespace ads
