// 500 dynamic boxes falling onto static ground through a band of 200 triggers: the cost of one
// physics step through our engine against the same world driven by Box2D calls alone.
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBodies = 500;
constexpr int kColumns = 25;
constexpr int kTriggers = 200;
constexpr int kSteps = 200;  // 4 s: the fall, the pass through the band, the settling
constexpr float kStep = 0.02f;

b2Vec2 BodyAt(int i) { return {-10.0f + 0.8f * static_cast<float>(i % kColumns), 8.0f + 0.8f * static_cast<float>(i / kColumns)}; }
b2Vec2 TriggerAt(int i) { return {-10.5f + 0.21f * static_cast<float>(i % 100), 4.0f + 1.0f * static_cast<float>(i / 100)}; }

// What a game on bare Box2D would have to do as well: hear of the trigger touches.
class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override { Count(c); }
    void EndContact(b2Contact* c) override { Count(c); }
    void Count(const b2Contact* c) {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++touches;
    }
    long touches = 0;
};

struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    CountingListener listener;

    RawWorld() {
        world.SetContactListener(&listener);
        b2PolygonShape box;
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;

        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        box.SetAsBox(50.0f, 0.5f);
        ground->CreateFixture(&fixture);

        box.SetAsBox(0.25f, 0.15f);
        fixture.isSensor = true;
        for (int i = 0; i < kTriggers; ++i) {
            b2BodyDef def;
            def.position = TriggerAt(i);
            world.CreateBody(&def)->CreateFixture(&fixture);
        }

        box.SetAsBox(0.25f, 0.25f);
        fixture.isSensor = false;
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = BodyAt(i);
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

struct CountTouches : engine::Component {
    long* touches = nullptr;
    void OnTriggerEnter(const engine::Contact&) override { ++*touches; }
    void OnTriggerExit(const engine::Contact&) override { ++*touches; }
};

struct EngineWorld {
    long touches = 0;
    engine::Engine engine;

    EngineWorld() {
        using namespace engine;
        PhysicsWorld::Of(engine);
        SceneObject& ground = engine.CreateObject("ground");
        ground.AddComponent<BoxCollider>(Vector2{100.0f, 1.0f});
        for (int i = 0; i < kTriggers; ++i) {
            SceneObject& o = engine.CreateObject("trigger");
            o.transform.SetPosition({TriggerAt(i).x, TriggerAt(i).y, 0.0f});
            o.AddComponent<BoxCollider>(Vector2{0.5f, 0.3f})->SetTrigger(true);
            o.AddComponent<CountTouches>()->touches = &touches;
        }
        for (int i = 0; i < kBodies; ++i) {
            SceneObject& o = engine.CreateObject("box");
            o.transform.SetPosition({BodyAt(i).x, BodyAt(i).y, 0.0f});
            o.AddComponent<Body>()->SetMass(0.25f);  // what density 1 gives the raw boxes
            o.AddComponent<BoxCollider>(Vector2{0.5f, 0.5f});
        }
        engine.Frame(0.0);  // starts, no step
    }
    void Step() { engine.Frame(kStep); }
};

struct Run {
    double seconds = 0.0;
    long touches = 0;  // the same in both worlds, or they are not the same world
};

long Touches(const RawWorld& w) { return w.listener.touches; }
long Touches(const EngineWorld& w) { return w.touches; }

// Building the world is left out; only the steps are timed.
template <class World>
Run TimeSteps() {
    auto world = std::make_unique<World>();
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) world->Step();
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.touches = Touches(*world);
    return run;
}

template <class World>
void BM_Steps(benchmark::State& state) {
    long touches = 0;
    for (auto _ : state) {
        const Run run = TimeSteps<World>();
        state.SetIterationTime(run.seconds / kSteps);
        touches = run.touches;
    }
    state.counters["touches"] = static_cast<double>(touches);
    state.SetLabel("time per step");
}
BENCHMARK_TEMPLATE(BM_Steps, RawWorld)->Name("RawBox2D/step")->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Steps, EngineWorld)->Name("EngineWorld/step")->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

// Both worlds in turns within one run, so the ratio does not depend on the machine's mood.
void BM_Ratio(benchmark::State& state) {
    double raw = 0.0;
    double ours = 0.0;
    for (auto _ : state) {
        const Run bare = TimeSteps<RawWorld>();
        const Run engineRun = TimeSteps<EngineWorld>();
        raw += bare.seconds;
        ours += engineRun.seconds;
        state.SetIterationTime(engineRun.seconds / kSteps);
        if (bare.touches != engineRun.touches) state.SkipWithError("the two worlds saw different touches");
    }
    state.counters["raw_us_per_step"] = raw / static_cast<double>(state.iterations()) / kSteps * 1e6;
    state.counters["engine_us_per_step"] = ours / static_cast<double>(state.iterations()) / kSteps * 1e6;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_Ratio)->Name("EngineOverRaw")->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
