#include "foundation/AdAllowance.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Clock.h"
#include "platform/storage/SaveStore.h"

namespace foundation {

namespace keys = SaveKeys;

namespace {

constexpr std::int64_t kTicksPerDay = engine::TimeSpan::kTicksPerSecond * 24 * 60 * 60;

const char* CountKey(AdOffer offer) {
    switch (offer) {
        case AdOffer::Coins: return keys::kAdsCoins;
        case AdOffer::Item: return keys::kAdsItem;
        case AdOffer::Wardrobe: return keys::kAdsWardrobe;
        case AdOffer::Jackpot: return keys::kAdsJackpot;
    }
    return keys::kAdsCoins;
}

// Counts from another day, earlier too (a clock turned back), are not today's: a clock once
// wrong never holds the ads back for days.
int ShownToday(const engine::SaveStore& store, AdOffer offer) {
    if (!store.HasKey(keys::kAdsDay) || store.GetInt(keys::kAdsDay) != AdAllowance::Today()) return 0;
    return store.GetInt(CountKey(offer));
}

}  // namespace

std::int64_t AdAllowance::Today() { return engine::Clock::Now().ticks / kTicksPerDay; }

int AdAllowance::Left(AdOffer offer) {
    const int shown = ShownToday(engine::SaveStore::Current(), offer);
    return shown >= kPerDay ? 0 : kPerDay - (shown < 0 ? 0 : shown);
}

bool AdAllowance::Take(AdOffer offer) {
    if (Left(offer) == 0) return false;
    engine::SaveStore& store = engine::SaveStore::Current();
    const int shown = ShownToday(store, offer);
    const bool newDay = !store.HasKey(keys::kAdsDay) || store.GetInt(keys::kAdsDay) != Today();
    // The day and its counts go together: a new day starts every kind from nothing.
    engine::SaveStore::Transaction count(store);
    if (newDay) {
        store.SetInt(keys::kAdsDay, static_cast<int>(Today()));
        for (AdOffer other : {AdOffer::Coins, AdOffer::Item, AdOffer::Wardrobe, AdOffer::Jackpot})
            store.SetInt(CountKey(other), 0);
    }
    store.SetInt(CountKey(offer), (shown < 0 ? 0 : shown) + 1);
    return count.Commit();
}

const char* AdAllowance::Name(AdOffer offer) {
    switch (offer) {
        case AdOffer::Coins: return "coins";
        case AdOffer::Item: return "item";
        case AdOffer::Wardrobe: return "wardrobe";
        case AdOffer::Jackpot: return "jackpot";
    }
    return "coins";
}

}  // namespace foundation
