#pragma once

#include "platform/services/HouseAdService.h"

#include <memory>

namespace ads {

// Makes `service` the game's ad service, drawn by the game's own card, and gives every scene
// that asks for ads an AdMobManager. Nothing (nullptr) takes the ads away again.
void InstallHouseAds(std::shared_ptr<engine::HouseAdService> service);

}  // namespace ads
