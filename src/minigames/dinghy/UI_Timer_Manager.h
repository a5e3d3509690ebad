#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class GameManager;

// The bar at the top that drains while a run is on; a full bar lasts ten seconds at the start
// and less the further the row has come. Running dry ends the run.
class UI_Timer_Manager : public engine::Component {
public:
    engine::Ref<engine::Image> timerBar;
    engine::Ref<GameManager> gameManager;
    float timerSpeed = 0.1f;
    float maxValue = 1.0f;
    float currentValue = 1.0f;
    // Scene data: how much faster the bar drains for every place the row has come, so that no
    // pace of hopping outruns it for ever.
    float drainRise = 0.0f;

    void OnCreate() override {
        timerSpeed = 0.1f;
        maxValue = 1.0f;
        currentValue = 1.0f;
    }
    void OnUpdate() override;

    void AddValue(float value);
};
