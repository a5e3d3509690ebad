#include "minigames/jet/ObstaclesSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <cmath>

using namespace engine;

namespace TurtleJet {

void ObstaclesSpawner::OnStart() {
    // At most one obstacle per interval lives its 15 s; two spare for the frame they overlap.
    const auto most = static_cast<std::size_t>(std::ceil(kLifetime / std::max(maxTime, 0.01f))) + 2;
    out_.reserve(most);
    Engine& engine = GetEngine();
    pool_ = std::make_unique<ObjectPool<SceneObject*>>(
        ObjectPool<SceneObject*>::Callbacks{
            .create = [this, &engine] { return &engine.Spawn(obstacles); },
            .onTake = nullptr,
            .onReturn = [](SceneObject* o) { o->SetActive(false); },
            .onDiscard = [&engine](SceneObject* o) { engine.Destroy(o); },
        },
        most, most);
}

std::vector<SceneObject*> ObstaclesSpawner::Live() const {
    std::vector<SceneObject*> live;
    for (const Out& o : out_)
        if (SceneObject* s = o.obstacle.Get()) live.push_back(s);
    return live;
}

void ObstaclesSpawner::Retire(double now) {
    std::size_t gone = 0;
    while (gone < out_.size() && out_[gone].due <= now) {
        if (SceneObject* o = out_[gone].obstacle.Get(); o && !o->IsRemoved()) pool_->Return(o);
        ++gone;
    }
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(gone));
}

void ObstaclesSpawner::Send() {
    const float h = Random::Range(-height, height);
    SceneObject* o = pool_->Take();
    // Placed before it wakes, so a reused obstacle never sweeps through the sky from where it
    // was put away.
    o->transform.SetPosition(GetTransform().Position() + Vector3{0.0f, h, 0.0f});
    o->SetActive(true);
    out_.push_back({o, Time::GameTimeExact() + static_cast<double>(kLifetime)});
}

void ObstaclesSpawner::OnUpdate() {
    if (!pool_) return;
    Retire(Time::GameTimeExact());
    if (timer > maxTime) {
        Send();
        timer = 0.0f;
    }
    timer += Time::DeltaTime();
}

}  // namespace TurtleJet
