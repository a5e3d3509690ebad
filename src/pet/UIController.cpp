/*
 * Shows the pet's level, needs and level-up bonus. LvlUp takes the level from the text UpdateLvl
 * wrote, so the new level must be displayed first.
 */
#include "pet/UIController.h"

#include "pet/Stats.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace pet {

void UIController::UpdateLvl(int lvl) {
    if (engine::Text* t = turtleLvl.Get()) t->text = std::to_string(lvl);
}

void UIController::LvlUp() {
    // With no routine plugged in, only the coins below are paid.
    if (unlockRoutine_) StartRoutine(unlockRoutine_(panel.Get(), newItemImage.Get()));
    // The bonus is read back from the display on purpose: it is the level the player just saw.
    int shown = 0;
    // Text that is not a number leaves shown at 0, which makes the bonus 0.
    if (engine::Text* t = turtleLvl.Get()) std::from_chars(t->text.data(), t->text.data() + t->text.size(), shown);
    // Level 7 pays 7 * 15 = 105; widening first keeps the product from overflowing int.
    const std::int64_t bonus = static_cast<std::int64_t>(shown) * 15;
    if (engine::Text* t = bonusMoney.Get()) t->text = std::to_string(bonus);
    Stats::money = Stats::Earn(Stats::money, static_cast<double>(bonus));
}

void UIController::OnUpdate() {
    Stats* s = Stats::Instance();
    if (!s) return;
    if (engine::Image* i = hungerImage.Get()) i->SetFillAmount(s->hunger / 100.0f);
    if (engine::Image* i = healthImage.Get()) i->SetFillAmount(s->health / 100.0f);
    if (engine::Image* i = happyImage.Get()) i->SetFillAmount(s->happy / 100.0f);
    if (engine::Image* i = energyImage.Get()) i->SetFillAmount(s->energy / 100.0f);
}

}  // namespace pet
