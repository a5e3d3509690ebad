#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace TurtleJet {

// Sends an obstacle every `maxTime` seconds from its own position, up to `height` above or below
// it, whether or not a run is on. Each obstacle goes 15 s of game time after it came. Obstacles
// are kept and reused rather than made anew, so a long flight allocates nothing.
class ObstaclesSpawner : public engine::Component {
public:
    static constexpr float kLifetime = 15.0f;

    float maxTime = 1.0f;
    engine::Template obstacles;
    float height = 0.0f;

    void OnStart() override;
    void OnUpdate() override;

    float Timer() const { return timer; }
    // The obstacles out now, oldest first.
    std::vector<engine::SceneObject*> Live() const;
    // How many obstacle objects were ever made: stops growing once the first ones come back.
    std::size_t ObjectsMade() const { return pool_ ? pool_->CountMade() : 0; }

private:
    struct Out {
        engine::Ref<engine::SceneObject> obstacle;
        double due;
    };
    void Retire(double now);
    void Send();

    float timer = 0.0f;
    std::unique_ptr<engine::ObjectPool<engine::SceneObject*>> pool_;
    // Oldest first: all live equally long, so the next to go is always at the front.
    std::vector<Out> out_;
};

}  // namespace TurtleJet
