/*
 * Removes items named Food, Soap or Coin when they touch it, and ignores everything else.
 */
#include "minigames/foodcatch/DeadZone.h"

#include "minigames/foodcatch/PooledItem.h"
#include "platform/core/Contact.h"

void DeadZone::Touch(const engine::Contact& c) {
    if (!c.other) return;
    const std::string& name = c.other->name;
    if (name == "Food" || name == "Soap" || name == "Coin") FoodCatch::RemoveItem(*c.other);
}
