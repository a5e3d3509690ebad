#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "home/InUseMarks.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

namespace home {

class MissingCoins;

// The room colour panel: one tab per colourable part of the room, a grid with a swatch for every
// colour of the room palette, and a buy button over each colour not bought yet. A pick recolours
// that part of the room on show; a bought colour serves every part of every room.
class UIRoomCustomization : public engine::Component {
public:
    engine::Ref<engine::SceneObject> WallsPanelColorsGrid;
    engine::Template colorPanelTemplate;
    engine::Template buyButton;
    std::vector<engine::Ref<engine::Button>> tabs;
    engine::Color selectedTab;
    engine::Color unselectedTab;
    // Shakes a buy button the balance cannot pay for and says how much is missing (scene data).
    engine::Ref<MissingCoins> missingCoins;
    // The mark on the colour the part shows in the room on show (its badge is scene data).
    InUseMarks inUse;

    void ChangeTab(int Tab);
    engine::Routine SpawnColors(std::string part);
    void ClosePanel();

private:
    void OnBuyPressed(int color, engine::SceneObject* button);
    bool useYield = false;
};

}  // namespace home
