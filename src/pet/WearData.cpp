/*
 * Grows the owned list by appending to its text, writing the local save on each unlock and turning
 * to the cloud only while a player is signed in.
 */
#include "pet/WearData.h"

#include "foundation/SaveKeys.h"
#include "pet/CloudSave.h"
#include "platform/core/StaticState.h"
#include "platform/storage/SaveStore.h"

namespace pet {

std::string WearData::ownedIDs;

namespace {
const bool kResets = engine::StaticState::OnReset([] { WearData::ownedIDs.clear(); });
}

void WearData::UnlockNewItem(int id) {
    (void)kResets;
    // The separator leads each new id: "0|4" plus 2 becomes "0|4|2".
    ownedIDs += "|" + std::to_string(id);
    engine::SaveStore::Current().SetString(foundation::SaveKeys::kOwnedIDs, ownedIDs);
    if (CloudSave::IsSignedIn()) CloudSave::Current()->UpdateUserWearData();
}

void WearData::LoadData() {
    if (CloudSave::IsSignedIn()) CloudSave::Current()->LoadUserWear();
}

}  // namespace pet
