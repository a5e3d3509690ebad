#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Text.h"

namespace home {

// What a purchase the balance cannot pay for shows: the pressed control shakes and a note says
// how many coins are missing, so a tap never seems to have been lost.
class MissingCoins : public engine::Component {
public:
    engine::Ref<engine::Text> note;  // the panel's note line (scene data), hidden until needed
    float noteSeconds = 2.0f;
    float shakeSeconds = 0.4f;

    // Gives `panel` its note line at `at`, hidden until a purchase is short.
    static MissingCoins& AddTo(engine::SceneObject& panel, engine::Vector2 at, float width);

    void Show(engine::SceneObject* pressed, int coins);
    void OnDisable() override;

private:
    engine::Routine Shake(engine::Ref<engine::SceneObject> pressed);
    engine::Routine HideNote();
    void Settle();
    engine::Ref<engine::SceneObject> shaking_;
};

}  // namespace home
