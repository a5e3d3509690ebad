#pragma once

#include "foundation/StaticInstance.h"

#include <array>
#include <string>

namespace pet {

// The home scene's heads-up display: the four need bars, the level number and the level-up
// panel with its coin bonus.
class UIController : public foundation::StaticInstance<UIController> {
public:
    void UpdateLvl(int lvl);
    // Pays the level-up bonus: 15 coins per level, read from the level the display shows.
    void LvlUp();

    void OnUpdate() override;

    const std::string& TurtleLvlText() const { return turtleLvl_; }
    const std::string& BonusMoneyText() const { return bonusMoney_; }
    // Fill amounts of the hunger, health, happy and energy bars.
    const std::array<float, 4>& BarFills() const { return bars_; }

private:
    std::string turtleLvl_;
    std::string bonusMoney_;
    std::array<float, 4> bars_{};
};

}  // namespace pet
