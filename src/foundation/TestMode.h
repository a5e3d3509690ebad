#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace foundation {

// A development aid: switched on in a scene, it grants a pile of coins shortly after the start
// so shops and unlocks can be tried without playing for them.
class TestMode : public engine::Component {
public:
    bool isEnabled = false;
    // Where the coins go: the scene wires it to the pet's balance, which lives a layer above.
    std::function<void(float coins)> addCoins;

    void OnStart() override;
    void GimmeMoney();
};

}  // namespace foundation
