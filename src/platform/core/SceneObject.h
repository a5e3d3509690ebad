#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;

// An object of a scene: a name, a tag, an active flag, a transform, a parent and children, and
// components that hold all behaviour. Objects are made and removed through the Engine.
class SceneObject : public Tracked {
public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string name;
    std::string tag;
    Transform transform{*this};

    Engine& GetEngine() const { return *engine_; }

    // --- active state: takes effect at once, enable and disable hooks run inside the call.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy
    SceneObject* Parent() const { return parent_; }
    // Keeps the world position unless `keepWorld` is false (then the local values stay).
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // Children in order, including those marked for removal until the end of the frame.
    const std::vector<SceneObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const;
    SceneObject& Root();
    // Makes a new child object; inside a scene builder or a template it joins the build.
    SceneObject& CreateChild(std::string childName);
    // The first active descendant (depth first) with that name, or none.
    SceneObject* FindChild(const std::string& childName) const;

    // True from the moment the object (or an ancestor) is marked for removal.
    bool IsRemoved() const;
    bool IsPersistent() const;

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), HooksOf<T>(), DirectHooks<T>::kCalls);
        return raw;
    }
    // The first component of type T that is not removed (enabled or not), or none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->detached_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->detached_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in child order. Inactive objects are
    // skipped unless `includeInactive`; disabled components are found either way.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Adds a copy of a component made elsewhere (deep copies use it).
    // A copy's class is whatever its Clone made, so its hooks are called through the virtual table.
    void AttachCopy(std::unique_ptr<Component> component, std::uint32_t hooks) {
        Attach(std::move(component), hooks, kVirtualHooks);
    }

private:
    friend class Engine;

    template <class T>
    static constexpr std::uint32_t HooksOf() {
        std::uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= kHookPhysicsStep;
        return mask;
    }
    // A qualified call is bound at compile time: T is the object's exact class, made by AddComponent.
    template <class T>
    struct DirectHooks {
        static void Update(Component& c) { static_cast<T&>(c).T::OnUpdate(); }
        static void LateUpdate(Component& c) { static_cast<T&>(c).T::OnLateUpdate(); }
        static void PhysicsStep(Component& c) { static_cast<T&>(c).T::OnPhysicsStep(); }
        static constexpr HookCalls kCalls{&Update, &LateUpdate, &PhysicsStep};
    };
    static const HookCalls kVirtualHooks;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (SceneObject* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, std::uint32_t hooks, const HookCalls& calls);
    void RefreshActiveInHierarchy();

    Engine* engine_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;        // part of the running world: hooks may run
    bool removed_ = false;     // marked for removal at the end of the frame
    bool persistent_ = false;  // survives scene loads (set on roots)
};

}  // namespace engine
