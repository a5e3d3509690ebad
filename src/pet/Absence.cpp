/*
 * Answers what to say and offer after time away, working only from the values already recorded in
 * the struct. FirstCare picks a need, and ItemFor can then find the item that raises it most,
 * reading the catalogue and the held counts without changing either.
 */
#include "pet/Absence.h"

#include "foundation/SaveKeys.h"
#include "pet/CatalogueManager.h"
#include "platform/storage/SaveStore.h"

#include <cmath>

namespace pet {

// The absolute value lets a clock set back count too: -700 seconds is told, exactly 600 is not.
bool Absence::WorthTelling() const { return std::fabs(seconds) > kTellAfterSeconds; }

Need Absence::FirstCare() const {
    Need first = Need::Hunger;
    for (Need need : kNeeds)
        if (after[static_cast<std::size_t>(need)] < after[static_cast<std::size_t>(first)]) first = need;
    return first;
}

const ItemDefinition* Absence::ItemFor(Need need, const CatalogueManager& catalogue, const engine::SaveStore& store,
                                       int level) {
    const auto index = static_cast<std::size_t>(need);
    auto gain = [index](const ItemDefinition& item) {
        return index < item.statToIncrease.size() ? item.statToIncrease[index] : 0.0f;
    };
    const ItemDefinition* held = nullptr;
    const ItemDefinition* sold = nullptr;
    for (const auto& category : catalogue.items)
        for (const ItemDefinition& item : category) {
            if (gain(item) <= 0.0f) continue;
            const int count =
                store.GetInt(foundation::SaveKeys::ItemCount(ItemCategoryName(item.category), item.ID));
            // Strictly greater, so of two equal items the first in catalogue order stays.
            if (count > 0 && (!held || gain(item) > gain(*held))) held = &item;
            if (!item.unlockByAdd && item.ID <= level && (!sold || gain(item) > gain(*sold))) sold = &item;
        }
    // A held item wins even over a stronger one on sale; null when neither was found.
    return held ? held : sold;
}

}  // namespace pet
