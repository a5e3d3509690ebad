#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class GameManager;

// The panel at the end of a run: the hop count, and the retry button.
class DeathPanel : public engine::Component {
public:
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Text> endScore;
    engine::Ref<GameManager> gameManager;

    void OnStart() override;
    void OnEnable() override;

private:
    void RestartLevel();
};
