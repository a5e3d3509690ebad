#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"

namespace JumpUp {

// Builds the climb in stages of 50 units: the first at scene start, each further one when the
// turtle touches the marker at the top of the one before.
class Spawner : public engine::Component {
public:
    Spawner() { (void)kResets; }

    inline static engine::Ref<Spawner> Instance;

    engine::Template tileTemplate;
    engine::Template stagePoint;
    engine::Template coinTemplate;
    int currentStage = 0;
    engine::Vector3 cameraBoundsmin;
    engine::Vector3 cameraBoundsmax;

    void OnStart() override;
    void GenerateNewTile(int stage);

private:
    // Platforms of stage `stage` from height `base` (16 of them, 3 apart) and its 16 coins.
    void SpawnPlatforms(float firstY, float speed);
    void SpawnCoins(float base);
    void SpawnMarker(float y, int stage);

    // Coins take the platform template's own rotation; the first platform copy tells us what it is.
    float tileRotation_ = 0.0f;

    inline static const bool kResets = engine::StaticState::OnReset([] { Instance.Reset(); });
};

}  // namespace JumpUp
