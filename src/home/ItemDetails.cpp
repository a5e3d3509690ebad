/*
 * Fills the text lines that describe one shop item and remembers which item that is. Show stores
 * the category and ID that Shows later compares with, and Hide forgets them, so a press after Hide
 * counts as a first one.
 */
#include "home/ItemDetails.h"

#include "platform/core/NumberFormat.h"

#include <string>

namespace home {

bool ItemDetails::Shows(const pet::ItemDefinition& item) const {
    return shown_ && shown_->first == item.category && shown_->second == item.ID;
}

void ItemDetails::Show(const pet::ItemDefinition& item, bool locked) {
    shown_ = std::make_pair(item.category, item.ID);
    if (engine::Text* t = name.Get()) t->SetKey(std::string("home.item.") + pet::ItemCategoryName(item.category));
    for (std::size_t i = 0; i < bonuses.size(); ++i)
        if (engine::Text* t = bonuses[i].Get()) {
            // A need past the end of statToIncrease shows a gain of 0. The plus is added for gains
            // above 0: a gain of 5 gets one, 0 does not.
            const float gain = i < item.statToIncrease.size() ? item.statToIncrease[i] : 0.0f;
            t->SetPlain((gain > 0 ? "+" : "") + engine::NumberFormat::Float(gain));
        }
    if (engine::Text* t = price.Get()) t->SetPlain(std::to_string(item.price));
    // An item with ID n is sold from level n on.
    if (engine::Text* t = hint.Get()) {
        if (locked)
            t->SetKey("home.item.fromLevel", {std::to_string(item.ID)});
        else
            t->SetKey("home.item.tapAgain");
    }
    if (engine::SceneObject* s = strip.Get()) s->SetActive(true);
}

void ItemDetails::Hide() {
    shown_.reset();
    if (engine::SceneObject* s = strip.Get()) s->SetActive(false);
}

}  // namespace home
