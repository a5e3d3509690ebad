#pragma once

#include "platform/core/Component.h"

namespace foundation {

// A development aid: switched on in a scene, it grants a pile of coins shortly after the start
// so shops and unlocks can be tried without playing for them.
class TestMode : public engine::Component {
public:
    bool isEnabled = false;

    void OnStart() override;
    void GimmeMoney();
};

}  // namespace foundation
