#include "pet/UIController.h"

#include "pet/Stats.h"

#include <charconv>
#include <string>

namespace pet {

void UIController::UpdateLvl(int lvl) { turtleLvl_ = std::to_string(lvl); }

void UIController::LvlUp() {
    // The random wear unlock with its panel joins here once the unlock routine exists.
    int shown = 0;
    std::from_chars(turtleLvl_.data(), turtleLvl_.data() + turtleLvl_.size(), shown);
    const int bonus = shown * 15;
    bonusMoney_ = std::to_string(bonus);
    Stats::money += static_cast<float>(bonus);
}

void UIController::OnUpdate() {
    if (Stats* s = Stats::Instance()) bars_ = {s->hunger / 100.0f, s->health / 100.0f, s->happy / 100.0f,
                                               s->energy / 100.0f};
}

}  // namespace pet
