#pragma once

#include "foundation/StaticInstance.h"
#include "pet/ItemDefinition.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace home {

// The room's one draggable care item. It shows what the player picked from the fridge; food is
// used when released anywhere on the turtle (mouth, head or shell), bathroom and bedroom items
// wherever they are let go, and cleaning items scrub the stains while they touch the shell (the
// toothbrush the mouth). While dragged it is drawn over every panel.
// Needs a body with a box collider (enabled while there is something to drag) and a renderer.
class Item : public foundation::StaticInstance<Item> {
public:
    enum class Category : std::int32_t { FoodCategory, BathCategory, BedCategory };
    static std::optional<Category> CategoryFromName(std::string_view name);

    Category category = Category::FoodCategory;
    std::optional<pet::ItemDefinition> currentItem;
    bool inMouth = false;
    bool onSHell = false;
    bool onHead = false;  // touches a body tagged "Head"
    bool isPulsing = false;
    std::array<float, 4> statsToAdd{};
    engine::Vector3 startPos;
    // The effects the catalogue names, by name (scene data).
    std::map<std::string, engine::Template> effects;

    void OnCreate() override;
    void OnStart() override;
    void OnContactBegin(const engine::Contact& contact) override { Touch(contact, true); }
    void OnContactEnd(const engine::Contact& contact) override { Touch(contact, false); }
    void OnTriggerEnter(const engine::Contact& contact) override { Touch(contact, true); }
    void OnTriggerExit(const engine::Contact& contact) override { Touch(contact, false); }
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // The drag and release steps at a world point, as the pointer hooks run them.
    void Drag(engine::Vector3 worldPoint);
    void Release();
    // A drop at a world point without the drag before it, for taps and keys. Nothing happens
    // when nothing is in hand (no item picked, or the last one used up), as no drag could start.
    void DropAt(engine::Vector3 worldPoint);

    void LoadItemStats();
    void ItemPulse();
    void CleaningTurtle();
    // False when nothing was used: none of the item is left, or the save would not take the
    // new count. Then no bonus, face or effect follows.
    bool UseItem(int itemID, const std::string& itemType);
    void ResetItem(bool hasItem);
    void LoadNextItem();

    engine::SpriteRenderer* Renderer() const;
    engine::BoxCollider* Collider() const;
    // True from the first drag step until the release: the item is in the player's hand.
    bool Dragging() const { return dragging_; }

private:
    void Touch(const engine::Contact& contact, bool touching);
    void SpawnEffect(const std::string& name);
    void Hold(bool held);
    bool dragging_ = false;
};

}  // namespace home
