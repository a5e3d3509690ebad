#include "pet/Purchase.h"

#include "foundation/SaveKeys.h"
#include "pet/Stats.h"
#include "platform/storage/SaveStore.h"

#include <cmath>

namespace pet {

// A game closed right after a purchase must neither keep what it bought without having paid nor
// have paid without it.
bool Purchase::Pay(float price, const std::string& key, int value) {
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction purchase(store);
    store.SetFloat(foundation::SaveKeys::kMoney, Stats::money - price);
    if (!key.empty()) store.SetInt(key, value);
    if (!purchase.Commit()) return false;
    Stats::money -= price;
    return true;
}

int Purchase::CoinsMissing(float price, float balance) {
    if (balance >= price) return 0;
    return static_cast<int>(std::ceil(price - balance));
}

}  // namespace pet
