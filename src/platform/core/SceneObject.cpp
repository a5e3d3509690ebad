/*
 * Maintains the tree of scene objects: parent links, activity, lookups by name and the attaching
 * of components. Each object caches whether it is active in the hierarchy, which combines its own
 * flag with its parent's cached value. Changes to the flag or the parent are reported to the
 * engine through ActiveChanged.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->ActiveChanged(*this);
}

// Trusts the parent's cached value, so a refresh must start at the topmost object affected and
// work down.
void SceneObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (SceneObject* child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would keep Root and this loop from ending.
    for (const SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            assert(!"an object cannot become its own descendant");
            return;
        }
    // Read before the parent changes, since world values depend on it.
    const Vector3 worldPos = transform.Position();
    const float worldRot = transform.Rotation();
    const Vector3 worldScale = transform.LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->transform.LossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3; a parent scale of 0 cannot be
        // divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // An object placed under a removed parent is removed as well.
    if (parent_ && parent_->removed_ && !removed_) engine_->Destroy(this);
    engine_->ActiveChanged(*this);
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    return engine_->CreateObject(std::move(childName), this);
}

// Searches depth first, finishing one child's subtree before the next sibling. An inactive or
// removed child hides everything below it.
SceneObject* SceneObject::FindChild(const std::string& childName) const {
    for (SceneObject* child : children_) {
        if (!child->activeInHierarchy_ || child->removed_) continue;
        if (child->name == childName) return child;
        if (SceneObject* found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

bool SceneObject::IsRemoved() const { return removed_; }

// Only the root's flag counts; one set on a descendant has no effect.
bool SceneObject::IsPersistent() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

const HookCalls SceneObject::kVirtualHooks{
    [](Component& c) { c.OnUpdate(); },
    [](Component& c) { c.OnLateUpdate(); },
    [](Component& c) { c.OnPhysicsStep(); },
};

// The component is fully set up before the engine hears of it. `calls` is kept by address and must
// outlive the component.
void SceneObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks, const HookCalls& calls) {
    Component& c = *component;
    c.object_ = this;
    c.calls_ = &calls;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    engine_->OnAttached(c);
}

}  // namespace engine
