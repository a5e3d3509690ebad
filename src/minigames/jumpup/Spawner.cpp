/*
 * Lays out the climb stage by stage, with platforms, coins and a marker that carries the number of
 * the next stage. The turtle's touch on that marker comes back through `Instance` to
 * GenerateNewTile, which places another marker, so the climb goes on. Platforms have to be spawned
 * before coins, because coins copy the rotation read from a platform.
 */
#include "minigames/jumpup/Spawner.h"

#include "minigames/jumpup/Platform.h"
#include "minigames/jumpup/StagePoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace JumpUp {

void Spawner::OnStart() {
    Instance = this;
    // The view's left and right edges are read once here; later stages reuse them as spawn range
    // and swing limits.
    if (Camera* cam = Camera::Main()) {
        cameraBoundsmin = cam->ViewportToWorldPoint({0.0f, 0.0f, cam->nearClipPlane});
        cameraBoundsmax = cam->ViewportToWorldPoint({1.0f, 0.0f, cam->nearClipPlane});
    }
    SpawnPlatforms(3.0f, 1.0f);
    SpawnCoins(0.0f);
    currentStage = 1;
    SpawnMarker(50.0f, currentStage + 1);
}

void Spawner::GenerateNewTile(int stage) {
    currentStage = stage;
    SpawnMarker(50.0f * static_cast<float>(stage), currentStage + 1);
    // Stage 2 puts platforms at 53 to 98, below its marker at 100. The integer division raises the
    // speed every second stage: 2 for stages 2 and 3, 3 for stage 4.
    SpawnPlatforms(50.0f * static_cast<float>(stage) - 47.0f, static_cast<float>(currentStage / 2 + 1));
    SpawnCoins(50.0f * static_cast<float>(stage) - 50.0f);
}

void Spawner::SpawnPlatforms(float firstY, float speed) {
    const float left = cameraBoundsmin.x;
    const float right = cameraBoundsmax.x;
    for (int b = 0; b <= 45; b += 3) {
        SpawnOptions at;
        at.position = Vector3{Random::Range(left, right), firstY + static_cast<float>(b), 0.0f};
        SceneObject& tile = GetEngine().Spawn(tileTemplate, at);
        tileRotation_ = tile.transform.Rotation();
        if (auto* p = tile.GetComponent<Platform>()) {
            p->platformSpeed = speed;
            p->minimalRange = left;
            p->maximalRange = right;
        }
    }
}

void Spawner::SpawnCoins(float base) {
    for (int k = 1; k <= 16; ++k) {
        SpawnOptions at;
        // k starts at 1, so a base of 50 gives coins from 52.5 up to 90.
        at.position = Vector3{Random::Range(cameraBoundsmin.x, cameraBoundsmax.x), base + 2.5f * static_cast<float>(k), 0.0f};
        at.rotation = tileRotation_;
        GetEngine().Spawn(coinTemplate, at).name = "Coin";
    }
}

void Spawner::SpawnMarker(float y, int stage) {
    SpawnOptions at;
    at.position = Vector3{0.0f, y, 0.0f};
    at.rotation = 0.0f;
    SceneObject& marker = GetEngine().Spawn(stagePoint, at);
    if (auto* s = marker.GetComponent<StagePoint>()) s->stage = stage;
}

}  // namespace JumpUp
