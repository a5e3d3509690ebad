/*
 * Gives the physics tests a fresh engine, short ways to build boxes, a stepping clock and a
 * component that records contact hooks. A test builds its objects, adds a ContactLog to those it
 * watches, runs frames and then compares the log. Hooks are stored in the order they arrive, so
 * the order of events can be checked as well as their number.
 */
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Holds copies of the name and a flag for the body instead of pointers, so a hit can still be read
// after the other object is gone.
struct Hit {
    std::string hook;
    std::string other;
    Vector2 relativeVelocity;
    bool otherHasBody = false;
};

// Writes down every contact and trigger hook its object gets.
struct ContactLog : Component {
    std::vector<Hit> hits;
    void Note(const char* hook, const Contact& c) {
        hits.push_back({hook, c.other ? c.other->name : std::string("?"), c.relativeVelocity, c.otherBody != nullptr});
    }
    void OnContactBegin(const Contact& c) override { Note("begin", c); }
    void OnContactEnd(const Contact& c) override { Note("end", c); }
    void OnTriggerEnter(const Contact& c) override { Note("enter", c); }
    void OnTriggerExit(const Contact& c) override { Note("exit", c); }
    std::vector<std::string> Hooks() const {
        std::vector<std::string> out;
        for (const Hit& h : hits) out.push_back(h.hook + ":" + h.other);
        return out;
    }
    int Count(const std::string& hook) const {
        int n = 0;
        for (const Hit& h : hits) n += h.hook == hook ? 1 : 0;
        return n;
    }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    // Must stay below the engine: members are initialised in order of declaration, and this one is
    // obtained from it.
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    SceneObject& Make(const std::string& name, Vector2 at) {
        SceneObject& o = engine.CreateObject(name);
        o.transform.SetPosition({at.x, at.y, 0.0f});
        return o;
    }
    // A collider without a body: static, like the game's platforms and blocks.
    BoxCollider& StaticBox(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        SceneObject& o = Make(name, at);
        auto* box = o.AddComponent<BoxCollider>(size);
        box->SetTrigger(trigger);
        return *box;
    }
    Body& DynamicBox(const std::string& name, Vector2 at, Vector2 size = {1.0f, 1.0f}) {
        SceneObject& o = Make(name, at);
        auto* body = o.AddComponent<Body>();
        o.AddComponent<BoxCollider>(size);
        return *body;
    }
    // A frame of 0.02 s is as long as the fixed physics step, so n frames amount to n steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    // Steps until `done` holds, at most `limit` steps; returns whether it did.
    template <class F>
    bool StepUntil(F done, int limit = 500) {
        // The condition is tested before the frame, so one that already holds costs no step.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.Frame(0.02);
        }
        // Catches a condition that came true in the very last frame.
        return done();
    }
};

}  // namespace physics_test
