#pragma once

#include "platform/core/Subsystem.h"
#include "platform/core/Vector2.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/RayCastHit.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Body;
class Collider;
class SceneObject;
class Engine;

// The Box2D world of an engine, stepped once per fixed step. World units are metres.
//
// Each step: bodies and colliders follow what code did to their transforms, Box2D steps, bodies
// move their objects, touches Box2D cannot see (two bodies of which neither is dynamic) are found
// by hand, and then every begin and end collected is handed to the behaviours. Nothing reaches a
// behaviour while Box2D is inside its step.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, made on first use (also from inside another subsystem's turn).
    static PhysicsWorld& Of(Engine& engine);

    Vector2 Gravity() const;

    // The nearest collider along the ray from `origin` in `direction` (any length) within
    // `distance` metres, or nothing. Triggers are hit unless `rayCastsHitTriggers` is off;
    // a collider the ray starts inside is never reported (Box2D's rule, kept on purpose: a
    // ground probe starting in its own turtle must see the ground, not the turtle).
    std::optional<RayCastHit> RayCast(Vector2 origin, Vector2 direction, float distance) const;
    bool rayCastsHitTriggers = true;
    // The collider in the world that covers a point, the last one Box2D finds when several do;
    // none when nothing does. Triggers count. For picking world objects under a pointer.
    Collider* OverlapPoint(Vector2 point) const;
    // The object a finger pressing at `point` takes hold of: the one whose enabled, solid (not
    // trigger) collider holds the point, the latest made when several do (a dragged item made
    // after the touch areas it lies over). Triggers are coins, markers and areas, never handles.
    SceneObject* PickObject(Vector2 point) const;

    void PhysicsStep(float seconds) override;
    // With no body or collider left (between scenes), starts again as a new world: Box2D's own
    // trees and the pairs' tables keep their history otherwise, and a run recorded after other
    // scenes must step as its replay in a fresh program does. False, changing nothing, when
    // anything is still in it.
    bool Renew();

    b2World& Native() { return world_; }
    // The static body joints of frozen axes hold on to.
    b2Body& Ground() { return *ground_; }
    std::uint64_t StepIndex() const { return stepIndex_; }
    std::size_t TouchingPairs() const { return pairs_.size(); }

    // --- used by Body and Collider
    void Add(Body& body);
    void Remove(Body& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    std::uint32_t NextColliderId() { return ++lastColliderId_; }
    // Box2D reports the ends of a removed fixture's touches at once; outside a step they are
    // handed out right away, while both objects still exist.
    void DeliverPendingOutsideStep();
    // A collider whose trigger switch changed: its touches change kind after the next step.
    void TriggerChanged(Collider& collider);
    // Ends the hand-found touches of a collider that leaves the world.
    void ForgetStillPairs(Collider& collider);
    // Wakes the dynamic bodies that touch, or may now touch, a body moved by code, so that
    // Box2D notices the begin or end.
    void WakeAround(b2Body& body);

private:
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
    };
    struct StillPair {
        Ref<Collider> a;
        Ref<Collider> b;
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
    static bool Overlap(const b2Fixture& a, const b2Fixture& b);
    void SyncFromTransforms();
    void SyncToTransforms();
    void FindStillContacts();
    void CheckTriggerChanges();
    void Deliver();
    void Handle(const ContactEvent& e);
    static void Send(Collider& self, Collider& other, bool trigger, bool begin, Vector2 relativeVelocity);

    b2World world_;
    b2Body* ground_ = nullptr;
    std::vector<ContactEvent> events_;
    ContactListener listener_{events_};
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Ref<Collider>> triggerChanges_;
    std::vector<Collider*> colliderScratch_;
    std::vector<Body*> bodyScratch_;
    std::vector<b2Fixture*> fixtureScratch_;
    std::vector<b2Body*> moved_;  // bodies that neither Box2D pairs nor moves: checked by hand
    std::unordered_map<std::uint64_t, Pair> pairs_;            // touches handed out so far
    std::unordered_map<std::uint64_t, StillPair> stillPairs_;  // touches found by hand
    std::uint64_t stepIndex_ = 0;
    std::uint32_t lastColliderId_ = 0;
    bool inStep_ = false;
    bool delivering_ = false;
};

}  // namespace engine
