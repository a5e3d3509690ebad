#pragma once

#include "foundation/StaticInstance.h"
#include "home/InUseMarks.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"

#include <set>
#include <string>
#include <vector>

namespace home {

class MissingCoins;

// The picture on every room's wall and the chooser behind it: pictures are unlocked once for
// every room, and each room hangs the unlocked picture its player chose.
class Frame : public foundation::StaticInstance<Frame> {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> gridTransform;
    // Shakes a locked picture the balance cannot pay for and says how much is missing (scene data).
    engine::Ref<MissingCoins> missingCoins;
    // The mark on the picture hanging in the room on show (its badge is scene data).
    InUseMarks inUse;

    static constexpr float kPicturePrice = 250.0f;

    void OnCreate() override;

    void OpenFrameUIPanel();
    void SpawnButtons(bool unlocked, int ID);
    void PickImage(int ID);
    // True when the picture was unlocked; false when the balance or the save refused it.
    bool UnlockImage(int ID);
    void LoadFrame();

    int PictureCount() const { return static_cast<int>(allImages.size()); }
    // The picture the frame shows now, or -1 when it shows none of the pictures.
    int Hanging() const;
    // The fewest whole coins that would let the balance unlock a picture (0 when it already can).
    static int CoinsMissingForPicture(float balance);

private:
    bool HasPicture(int ID) const { return ID >= 0 && ID < PictureCount(); }
    std::vector<engine::SpritePtr> allImages;
    // What the frame shows before any choice: it stands in for a stored choice that is no picture.
    engine::SpritePtr defaultPicture;
    std::set<std::string> warned;
};

}  // namespace home
