#pragma once

#include "pet/ItemDefinition.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <array>
#include <optional>
#include <utility>

namespace home {

// What a shop item is before it is bought: its name, what it gives each need and its price, or the
// level that sells it. A press on an item shows it here; only a press on the item already shown
// buys, so nothing is bought unseen. It sits on the menu panel and is forgotten when the panel
// closes or another list opens.
class ItemDetails : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> strip;
    engine::Ref<engine::Text> name;
    std::array<engine::Ref<engine::Text>, 4> bonuses;  // hunger, health, happy, energy
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> hint;

    // True when `item` is the one shown now: the press that buys it.
    bool Shows(const pet::ItemDefinition& item) const;
    void Show(const pet::ItemDefinition& item, bool locked);
    void Hide();
    void OnDisable() override { Hide(); }

private:
    std::optional<std::pair<pet::ItemCategory, int>> shown_;
};

}  // namespace home
