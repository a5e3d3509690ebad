#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPointerTarget.h"

#include <functional>
#include <vector>

namespace engine {

class Image;
class Graphic;

// A control that runs its click listeners on a press and release over it. Listeners come in two
// kinds: those the scene builder binds (AddSceneListener; they are part of the scene and travel
// with copies) and those added by code at run time (AddListener). RemoveAllListeners removes only
// the code-added ones. A click first makes the button the selected control, then runs the
// scene's listeners and the code-added ones, each kind in the order added.
class Button : public Cloneable<Button>, public UiPointerTarget {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    bool interactable = true;

    Button() = default;
    Button(const Button& o);

    void AddSceneListener(Listener listener);
    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    int SceneListenerCount() const { return static_cast<int>(sceneListeners_.size()); }
    int ListenerCount() const { return static_cast<int>(codeListeners_.size()); }

    // A click as the player makes it; nothing when not interactable or not active.
    void Click();

    // The graphic that shows the button: the one set, else the first image on the object.
    Image* TargetGraphic() const;
    void SetTargetGraphic(Image* image);

    bool TakesPress() const override { return interactable; }
    void UiPointerDown(Vector2) override;
    void UiPointerUp(Vector2) override;
    void UiClick() override { Click(); }
    void OnDisable() override;

private:
    void Tint(bool pressed);

    std::vector<Listener> sceneListeners_;
    struct Added {
        ListenerId id;
        Listener fn;
    };
    std::vector<Added> codeListeners_;
    ListenerId nextId_ = 1;
    Ref<Image> target_;
};

}  // namespace engine
