#pragma once

#include "minigames/tiles/TileContent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <optional>

namespace Project {

struct SceneWiring;

// One face on the board. A tap reports the face it holds now; every new face arrives with a
// card-like turn of the button's picture, mirrored on a random axis, the face swapped at the
// moment the card stands edge-on.
class Tile : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.4f;
    static constexpr float kSwapSeconds = 0.2f;

    std::optional<TileContent> tileContent;

    void Flip(const TileContent& content);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Image* FaceImage() const { return _image.Get(); }
    engine::Image* CardImage() const;

private:
    friend struct SceneWiring;

    void SendResult();
    engine::Vector3 FlipRandomComponent();
    engine::Routine ChangeSpriteAndRotateZ();
    engine::Routine RotateScale(engine::Vector3 newScale, engine::Vector3 previousScale);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;
    engine::Button::ListenerId _listener = 0;
    // A finger that lands twice on the same face in quick succession means one answer: the
    // second tap would otherwise report a face that has not turned into view yet.
    double _ownTapUntil = -1.0;
};

}  // namespace Project
