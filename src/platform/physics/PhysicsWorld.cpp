/*
 * Steps the engine's Box2D world and turns touches into hook calls on behaviours. Touches come
 * from Box2D's listener and from a hand search for pairs without a dynamic body, and both append
 * to events_. Deliver walks that list once the step is over, and Handle checks each event against
 * pairs_, the record of touches behaviours have been told about. Order inside a step matters: the
 * two sync passes fill moved_, which the hand search reads, and switched triggers are compared
 * after that. The point and ray queries read the same world without changing it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Box2D 2.4 hands out user data only through non-const accessors.
BodyLink& LinkOf(b2Body& body) { return *reinterpret_cast<BodyLink*>(body.GetUserData().pointer); }

// Null for a fixture that carries no user data, so callers check before use.
Collider* ColliderOf(b2Fixture& fixture) { return reinterpret_cast<Collider*>(fixture.GetUserData().pointer); }

// Gathers the fixtures whose boxes meet a box.
class Gather : public b2QueryCallback {
public:
    // Empties the target first, so one scratch vector can serve many queries. The result holds box
    // hits only; callers still have to test the real shapes.
    explicit Gather(std::vector<b2Fixture*>& out) : out_(&out) { out_->clear(); }
    bool ReportFixture(b2Fixture* fixture) override {
        out_->push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>* out_;
};

class Nearest : public b2RayCastCallback {
public:
    explicit Nearest(bool hitTriggers) : hitTriggers_(hitTriggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        const Collider* c = ColliderOf(*fixture);
        // Returning -1 makes Box2D carry on as if the fixture were not there.
        if (!c || !c->IsActiveAndEnabled() || c->IgnoresRayCasts()) return -1.0f;
        if (fixture->IsSensor() && !hitTriggers_) return -1.0f;
        // Box2D reports hits in no fixed order. Returning the fraction cuts the ray at this hit,
        // so a later report can only be nearer and may overwrite this one.
        best = fixture;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction;  // only nearer hits from here on
    }

    b2Fixture* best = nullptr;
    b2Vec2 hitPoint{0.0f, 0.0f};
    b2Vec2 hitNormal{0.0f, 0.0f};
    float hitFraction = 1.0f;

private:
    bool hitTriggers_;
};

// Clears a flag on every way out, hooks that throw included.
class FlagScope {
public:
    // Leaving the scope sets the flag to false, not to its former value, so scopes on the same
    // flag must not nest.
    explicit FlagScope(bool& flag) : flag_(&flag) { *flag_ = true; }
    ~FlagScope() { *flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool* flag_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactListener(&listener_);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_.CreateBody(&def);
}

// The listener and its event list are declared after world_ and so destroyed before it; detaching
// keeps the world from holding a dead pointer.
PhysicsWorld::~PhysicsWorld() { world_.SetContactListener(nullptr); }

bool PhysicsWorld::Renew() {
    // Refused during a step or delivery too, because both are still working on the world or on
    // events_.
    if (!bodies_.empty() || !colliders_.empty() || inStep_ || delivering_) return false;
    world_.SetContactListener(nullptr);
    world_.~b2World();
    // Built in the same storage, so references to the b2World stay at the same address, while
    // pointers to its old bodies, the ground included, are dead.
    new (&world_) b2World(b2Vec2(0.0f, -9.81f));
    world_.SetContactListener(&listener_);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_.CreateBody(&def);
    events_.clear();
    triggerChanges_.clear();
    moved_.clear();
    // Fresh tables, not emptied ones: their buckets decide the order they are walked in.
    decltype(pairs_)().swap(pairs_);
    decltype(stillPairs_)().swap(stillPairs_);
    stepIndex_ = 0;
    // Ids may start over only because the pair tables were emptied as well; an old key could
    // otherwise match a new pair.
    lastColliderId_ = 0;
    rayCastsHitTriggers = true;
    return true;
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (auto* world = engine.GetSubsystem<PhysicsWorld>()) return *world;
    return engine.AddSubsystem<PhysicsWorld>();
}

Vector2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = world_.GetGravity();
    return {g.x, g.y};
}

// Puts the smaller id in the upper half, so both orders of a pair give one key: ids 7 and 3 become
// 3 * 2^32 + 7 either way.
std::uint64_t PhysicsWorld::Key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::Add(Body& body) {
    body.index_ = bodies_.size();
    bodies_.push_back(&body);
}

// Fills the gap with the last entry instead of shifting the rest: removing index 1 of four moves
// entry 3 to index 1. The index check makes removing an unlisted body harmless. The order of the
// list changes, so nobody may remove while walking it directly.
void PhysicsWorld::Remove(Body& body) {
    const std::size_t i = body.index_;
    if (i >= bodies_.size() || bodies_[i] != &body) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::Add(Collider& collider) {
    collider.index_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    const std::size_t i = collider.index_;
    if (i >= colliders_.size() || colliders_[i] != &collider) return;
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = i;
    colliders_.pop_back();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::PhysicsStep(float seconds) {
    {
        // Keeps Deliver from running while the world is being stepped and searched. The block must
        // close before the call to Deliver below, which returns at once while this flag is set.
        FlagScope step(inStep_);
        // Raised before anything moves, so that this step's movedStep stamps differ from those of
        // earlier steps.
        ++stepIndex_;
        SyncFromTransforms();
        world_.Step(seconds, kVelocityIterations, kPositionIterations);
        SyncToTransforms();
        FindStillContacts();
        CheckTriggerChanges();
    }
    Deliver();
}

void PhysicsWorld::SyncFromTransforms() {
    moved_.clear();
    // Entering and leaving reorders the lists, so walk copies (kept to spare the allocation).
    colliderScratch_.assign(colliders_.begin(), colliders_.end());
    for (Collider* c : colliderScratch_) {
        if (!c->InWorld()) continue;
        // A removed collider stops touching at once, not at the end of the frame.
        if (c->IsRemoved()) {
            c->Leave(false);
            continue;
        }
        // Only a collider's own static body comes back here; colliders carried by a Body are
        // covered by the loop over bodies below.
        if (b2Body* movedBody = c->FollowTransform()) moved_.push_back(movedBody);
    }
    bodyScratch_.assign(bodies_.begin(), bodies_.end());
    for (Body* b : bodyScratch_) {
        if (!b->body_) continue;
        if (b->IsRemoved()) {
            b->Leave(true);
            continue;
        }
        if (b->FollowTransform()) moved_.push_back(b->body_);
    }
}

void PhysicsWorld::SyncToTransforms() {
    for (Body* b : bodies_)
        if (b->MoveTransform()) moved_.push_back(b->body_);
}

bool PhysicsWorld::Overlap(const b2Fixture& a, const b2Fixture& b) {
    // Tests child 0 of each shape, which is the whole shape for circles and polygons; a shape with
    // several children would be tested in part.
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, a.GetBody()->GetTransform(), b.GetBody()->GetTransform());
}

void PhysicsWorld::FindStillContacts() {
    // Box2D pairs a body only with dynamic ones; touches between static and kinematic colliders
    // (a scrolling tile reaching the block that recycles it) are looked for here, after code or
    // a kinematic velocity moved one of them.
    if (moved_.empty()) return;
    // Stamping the step number marks the moved bodies for quick lookup, with no flags to clear
    // afterwards.
    for (b2Body* b : moved_) LinkOf(*b).movedStep = stepIndex_;
    // Ends come first: known pairs that have separated are dropped before new ones are looked for.
    // A pair of which neither side moved cannot have changed through movement and is kept
    // untested.
    for (auto it = stillPairs_.begin(); it != stillPairs_.end();) {
        const Collider* a = it->second.a.Get();
        const Collider* b = it->second.b.Get();
        if (!a || !b || !a->fixture_ || !b->fixture_) {  // left without telling: drop quietly
            it = stillPairs_.erase(it);
            continue;
        }
        const bool moved = LinkOf(*a->fixture_->GetBody()).movedStep == stepIndex_ ||
                           LinkOf(*b->fixture_->GetBody()).movedStep == stepIndex_;
        if (moved && !Overlap(*a->fixture_, *b->fixture_)) {
            events_.push_back(ContactListener::MakeEvent(*a->fixture_, *b->fixture_, false));
            it = stillPairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (b2Body* body : moved_) {
        // A disabled body has no boxes in Box2D's tree, so GetAABB must not be asked for one.
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider* self = ColliderOf(*f);
            if (!self) continue;
            Gather gather(fixtureScratch_);
            world_.QueryAABB(&gather, f->GetAABB(0));
            for (b2Fixture* g : fixtureScratch_) {
                b2Body* other = g->GetBody();
                // Box2D already pairs dynamic bodies with this one; taking them here would find
                // the same touch twice.
                if (other == body || other->GetType() == b2_dynamicBody) continue;
                Collider* them = ColliderOf(*g);
                if (!them) continue;
                const std::uint64_t key = Key(self->Id(), them->Id());
                // When both bodies moved, or one is listed twice in moved_, the pair comes up
                // again and the key stops a second begin. The shape test is needed because the
                // tree's boxes are larger than the shapes.
                if (stillPairs_.count(key) || !Overlap(*f, *g)) continue;
                stillPairs_.emplace(key, StillPair{self, them});
                events_.push_back(ContactListener::MakeEvent(*f, *g, true));
            }
        }
    }
}

// Must run while the collider still has its fixture, since the end event is made from both
// fixtures; without one the pair is dropped silently. Events are only queued here, not handed out.
void PhysicsWorld::ForgetStillPairs(Collider& collider) {
    if (stillPairs_.empty()) return;
    const std::uint32_t id = collider.Id();
    for (auto it = stillPairs_.begin(); it != stillPairs_.end();) {
        const std::uint64_t key = it->first;
        // The id may sit in either half of the key, depending on which collider of the pair has
        // the smaller one.
        if (static_cast<std::uint32_t>(key >> 32) != id && static_cast<std::uint32_t>(key) != id) {
            ++it;
            continue;
        }
        Collider* a = it->second.a.Get();
        Collider* b = it->second.b.Get();
        if (a && b && a->fixture_ && b->fixture_)
            events_.push_back(ContactListener::MakeEvent(*a->fixture_, *b->fixture_, false));
        it = stillPairs_.erase(it);
    }
}

void PhysicsWorld::WakeAround(b2Body& body) {
    // Box2D does not update contacts whose bodies are all asleep or static, so a sleeping body
    // would miss that its neighbour left. This loop reaches the old neighbours, the query below
    // the ones at the new place.
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (!body.IsEnabled()) return;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        Gather gather(fixtureScratch_);
        world_.QueryAABB(&gather, f->GetAABB(0));
        for (b2Fixture* g : fixtureScratch_)
            if (g->GetBody()->GetType() == b2_dynamicBody) g->GetBody()->SetAwake(true);
    }
}

void PhysicsWorld::TriggerChanged(Collider& collider) { triggerChanges_.emplace_back(&collider); }

void PhysicsWorld::CheckTriggerChanges() {
    // Box2D keeps a touch going when a fixture turns into a sensor or back; the behaviours must
    // see the solid contact end and the trigger begin (or the other way round).
    if (triggerChanges_.empty()) return;
    // Compares the kind last handed out with the present one. A switch flipped and flipped back
    // shows no difference, and a touch not yet in pairs_ has no begin to undo.
    auto recheck = [&](b2Fixture& fa, b2Fixture& fb) {
        ContactEvent begin = ContactListener::MakeEvent(fa, fb, true);
        auto it = pairs_.find(Key(begin.idA, begin.idB));
        if (it == pairs_.end() || it->second.trigger == begin.trigger) return;
        ContactEvent end = begin;
        end.begin = false;
        // The end must go first: Handle ignores a begin while the pair is still recorded. The end
        // carries the new kind, but Handle takes the old one from pairs_.
        events_.push_back(end);
        events_.push_back(begin);
    };
    for (const Ref<Collider>& ref : triggerChanges_) {
        Collider* c = ref.Get();
        if (!c || !c->fixture_) continue;
        for (b2ContactEdge* e = c->fixture_->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (!k->IsTouching()) continue;
            // The contact list belongs to the whole body, which may carry other colliders, so keep
            // only contacts of this fixture.
            if (k->GetFixtureA() != c->fixture_ && k->GetFixtureB() != c->fixture_) continue;
            recheck(*k->GetFixtureA(), *k->GetFixtureB());
        }
        // Touches found by hand have no b2Contact and would be missed by the walk above.
        for (auto& [key, pair] : stillPairs_) {
            Collider* a = pair.a.Get();
            Collider* b = pair.b.Get();
            if ((a == c || b == c) && a && b && a->fixture_ && b->fixture_) recheck(*a->fixture_, *b->fixture_);
        }
    }
    triggerChanges_.clear();
}

// ---------------------------------------------------------------- handing out

void PhysicsWorld::DeliverPendingOutsideStep() {
    // Inside a step the events simply wait for the Deliver at the end of PhysicsStep.
    if (!inStep_ && !world_.IsLocked()) Deliver();
}

void PhysicsWorld::Deliver() {
    // A hook that ends touches (removing a collider) adds events; this loop hands those out too.
    if (delivering_ || inStep_ || events_.empty()) return;
    // A hook that leads back here returns at once, and the outer loop picks up what it added, so
    // events go out in the order they were queued.
    FlagScope scope(delivering_);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const ContactEvent e = events_[i];  // a copy: hooks may grow the list
        Handle(e);
    }
    events_.clear();
}

// Keeps begins and ends matched: a begin for a recorded pair and an end for an unrecorded one are
// both dropped.
void PhysicsWorld::Handle(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    const std::uint64_t key = Key(e.idA, e.idB);
    if (e.begin) {
        if (!a || !b || pairs_.count(key)) return;
        // Gone or changed since Box2D saw the touch (a hook of an earlier event did it).
        if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled() || a->Id() != e.idA || b->Id() != e.idB) return;
        // Recorded before the hooks run, so that an end caused by one of them finds its pair.
        pairs_.emplace(key, Pair{a, b, e.trigger});
        // Each side gets the other's velocity minus its own: with a at (3, 0) and b at (-1, 0), a
        // is told (-4, 0) and b (4, 0).
        Send(*a, *b, e.trigger, true, e.velocityB - e.velocityA);
        if (Collider* still = e.b.Get()) Send(*still, *a, e.trigger, true, e.velocityA - e.velocityB);
        return;
    }
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    // The kind comes from the record, so an end matches its begin even if the trigger switch has
    // changed since.
    const bool trigger = it->second.trigger;
    pairs_.erase(it);
    // An end names the other side; once that side is deleted there is nothing left to name.
    if (!a || !b) return;
    Send(*a, *b, trigger, false, e.velocityB - e.velocityA);
    // The first round of hooks may have deleted either collider, so both are looked up again.
    if (e.a.Get() && e.b.Get()) Send(*b, *a, trigger, false, e.velocityA - e.velocityB);
}

void PhysicsWorld::Send(Collider& self, Collider& other, bool trigger, bool begin, Vector2 relativeVelocity) {
    if (!self.IsActiveAndEnabled()) return;
    SceneObject& object = self.Object();
    Contact contact;
    contact.other = &other.Object();
    contact.otherCollider = &other;
    contact.otherBody = other.AttachedBody();
    contact.relativeVelocity = relativeVelocity;
    const auto& components = object.Components();
    // Walked by index with the size read on each pass, since hooks may change the list.
    for (std::size_t i = 0; i < components.size(); ++i) {
        // A hook may remove the collider, or its object, half way through.
        if (!self.IsActiveAndEnabled()) return;
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (trigger)
            begin ? c->OnTriggerEnter(contact) : c->OnTriggerExit(contact);
        else
            begin ? c->OnContactBegin(contact) : c->OnContactEnd(contact);
    }
}

// ---------------------------------------------------------------- queries

Collider* PhysicsWorld::OverlapPoint(Vector2 point) const {
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    // A local list, as this const method cannot fill the shared scratch vector.
    std::vector<b2Fixture*> found;
    Gather gather(found);
    world_.QueryAABB(&gather, box);
    Collider* hit = nullptr;
    for (b2Fixture* f : found) {
        Collider* c = ColliderOf(*f);
        if (c && c->IsActiveAndEnabled() && f->TestPoint(p)) hit = c;
    }
    return hit;
}

SceneObject* PhysicsWorld::PickObject(Vector2 point) const {
    SceneObject* found = nullptr;
    // Searches the current engine's objects, not this world's list, and a later match replaces an
    // earlier one, so the order of that search decides.
    for (Collider* c : Engine::Current().FindObjectsOfType<Collider>()) {
        const b2Fixture* f = c->Native();
        if (c->IsActiveAndEnabled() && !c->IsTrigger() && f && f->TestPoint({point.x, point.y})) found = &c->Object();
    }
    return found;
}

std::optional<RayCastHit> PhysicsWorld::RayCast(Vector2 origin, Vector2 direction, float distance) const {
    const float length = direction.Length();
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0.0f) || !(distance > 0.0f)) return std::nullopt;
    const b2Vec2 from(origin.x, origin.y);
    // Direction (3, 4) has length 5, so a distance of 10 ends the ray at origin + (6, 8); a hit at
    // fraction 0.25 is then 2.5 metres away.
    const b2Vec2 to(origin.x + direction.x / length * distance, origin.y + direction.y / length * distance);
    Nearest nearest(rayCastsHitTriggers);
    world_.RayCast(&nearest, from, to);
    if (!nearest.best) return std::nullopt;
    RayCastHit hit;
    hit.collider = ColliderOf(*nearest.best);
    // The collider cannot be null here, because Nearest passes over fixtures without one.
    hit.body = hit.collider->AttachedBody();
    hit.point = {nearest.hitPoint.x, nearest.hitPoint.y};
    hit.normal = {nearest.hitNormal.x, nearest.hitNormal.y};
    hit.distance = nearest.hitFraction * distance;
    return hit;
}

}  // namespace engine
