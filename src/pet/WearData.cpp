/*
 * Keeps the owned wearables in one shared string, which an unlock extends in memory, writes whole
 * to the save and then, for a signed-in player, passes to the account.
 */
#include "pet/WearData.h"

#include "foundation/SaveKeys.h"
#include "pet/Account.h"
#include "platform/core/StaticState.h"
#include "platform/storage/SaveStore.h"

namespace pet {

std::string WearData::ownedIDs;

namespace {
// Empties the string in memory only.
const bool kResets = engine::StaticState::OnReset([] { WearData::ownedIDs.clear(); });
}

void WearData::UnlockNewItem(int id) {
    (void)kResets;
    ownedIDs += "|" + std::to_string(id);
    engine::SaveStore::Current().SetString(foundation::SaveKeys::kOwnedIDs, ownedIDs);
    if (Account::IsSignedIn()) Account::Current()->UpdateUserWearData();
}

void WearData::LoadData() {
    if (Account::IsSignedIn()) Account::Current()->LoadUserWear();
}

}  // namespace pet
