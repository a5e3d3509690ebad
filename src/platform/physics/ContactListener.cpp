/*
 * Turns a Box2D contact callback into a self-contained ContactEvent and appends it to the sink, so
 * hooks can be called later from the copy.
 */
#include "platform/physics/ContactListener.h"

#include "platform/physics/Collider.h"

namespace engine {

ContactEvent ContactListener::MakeEvent(b2Fixture& a, b2Fixture& b, bool begin) {
    auto* ca = reinterpret_cast<Collider*>(a.GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider*>(b.GetUserData().pointer);
    const b2Vec2 va = a.GetBody()->GetLinearVelocity();
    const b2Vec2 vb = b.GetBody()->GetLinearVelocity();
    ContactEvent e;
    e.begin = begin;
    e.trigger = a.IsSensor() || b.IsSensor();
    e.a = ca;
    e.b = cb;
    // Copied now, so a later change of a collider's id shows when the event is handled.
    e.idA = ca->Id();
    e.idB = cb->Id();
    e.velocityA = {va.x, va.y};
    e.velocityB = {vb.x, vb.y};
    return e;
}

void ContactListener::Collect(b2Contact* contact, bool begin) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // MakeEvent dereferences both colliders unchecked.
    if (!a->GetUserData().pointer || !b->GetUserData().pointer) return;
    sink_->push_back(MakeEvent(*a, *b, begin));
}

}  // namespace engine
