#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace home {

// The room the home scene shows: switching rooms with a slide, each room's colours and
// furniture, and the menu button that opens the home menu for it. Rooms: 0 food, 1 bathroom,
// 2 bedroom, 3 games, 4 laboratory.
class RoomManager : public foundation::StaticInstance<RoomManager> {
public:
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::SceneObject> roomToAnimate;
    engine::Ref<engine::SceneObject> canvasTransform;
    std::vector<engine::SpritePtr> openButtonSprites;
    engine::Ref<engine::SceneObject> item;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> pattern;
    engine::Ref<engine::Image> floor;
    engine::Ref<engine::Image> floorStrip;
    engine::Ref<engine::Image> furniture;
    int roomID = 0;
    int maxRoomID = 4;
    std::array<std::string, 3> roomParts{"background", "floor", "floorStrip"};
    std::vector<engine::Color> colors;
    // Each room's own wall, wallpaper, floor and skirting pictures, by room ID (scene data;
    // rooms without an entry keep what the layers show).
    struct RoomLayerSprites {
        engine::SpritePtr background, pattern, floor, floorStrip;
    };
    std::vector<RoomLayerSprites> roomLayers;
    // Canvas units per world unit, for the slide's step (the camera shows 10 world units on
    // the canvas's 1920).
    float canvasUnitsPerWorldUnit = 192.0f;

    void OnStart() override;

    void ChangeRoom(int value);
    void PickColor(int color, const std::string& part);
    void SaveRoomColors(int ID, const std::string& part, int color);
    void ChangeRoomAnimation(int dir);
    engine::Routine MoveRoom(engine::Ref<engine::SceneObject> copy, int dir);
    void LoadRoomOutlook(int ID);
    void LoadRoomButtons(int ID);
    void LoadButtonListeners(int ID);
    void LoadScene(int scene);

    // The palette index `part` of the room on show is painted with: its stored colour, the
    // first-run one for a stored colour outside the palette, none (-1) when nothing is stored.
    int ShownColor(const std::string& part) const;

    // The furniture picture's resource path for a room.
    static std::string FurniturePath(int room, int variant);

private:
    engine::Image* PartImage(const std::string& part) const;
    engine::Color DefaultColor(const std::string& part) const;
    int DefaultColorIndex(const std::string& part) const;
    std::set<std::string> warnedKeys;  // one warning per bad stored colour, not one per visit
    int furnitureID = 0;
};

}  // namespace home
