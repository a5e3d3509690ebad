#include "home/Item.h"

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "home/RoomManager.h"
#include "home/TurtleLook.h"
#include "home/UISpawner.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Turtle.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

namespace home {

namespace keys = foundation::SaveKeys;

namespace {

void SetFace(pet::Turtle::Stage stage) {
    if (pet::Turtle* turtle = pet::Turtle::Instance()) {
        turtle->stage = stage;
        turtle->ChangeStage();
    }
}

int CurrentRoom() {
    const home::RoomManager* rooms = home::RoomManager::Instance();
    return rooms ? rooms->roomID : 0;
}

}  // namespace

std::optional<Item::Category> Item::CategoryFromName(std::string_view name) {
    if (name == "FoodCategory") return Category::FoodCategory;
    if (name == "BathCategory") return Category::BathCategory;
    if (name == "BedCategory") return Category::BedCategory;
    return std::nullopt;
}

void Item::OnCreate() { StaticInstance::OnCreate(); }

void Item::OnStart() { startPos = GetTransform().Position(); }

engine::SpriteRenderer* Item::Renderer() const { return Object().GetComponent<engine::SpriteRenderer>(); }
engine::BoxCollider* Item::Collider() const { return Object().GetComponent<engine::BoxCollider>(); }

void Item::Touch(const engine::Contact& contact, bool touching) {
    if (!contact.other) return;
    if (contact.other->tag == "Mouth") inMouth = touching;
    if (contact.other->tag == "Shell") onSHell = touching;
    if (contact.other->tag == "Head") onHead = touching;
}

void Item::Hold(bool held) {
    dragging_ = held;
    if (engine::SpriteRenderer* r = Renderer()) r->overCanvases = held;
}

void Item::OnPointerDrag(const engine::PointerEvent& event) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    Drag(camera->ScreenToWorldPoint({event.screenPosition.x, event.screenPosition.y, 0.0f}));
}

void Item::OnPointerUp(const engine::PointerEvent&) { Release(); }

void Item::Drag(engine::Vector3 worldPoint) {
    Hold(true);
    GetTransform().SetPosition({worldPoint.x, worldPoint.y, 0.0f});
    ItemPulse();
    if (!currentItem) return;
    const pet::ItemCategory kind = currentItem->category;
    if (category == Category::FoodCategory) {
        SetFace(pet::Turtle::Stage::OpenedMouth);
    } else if (category == Category::BathCategory &&
               (kind == pet::ItemCategory::soap || kind == pet::ItemCategory::sponge || kind == pet::ItemCategory::brush)) {
        if (onSHell) CleaningTurtle();
    } else if (category == Category::BathCategory && kind == pet::ItemCategory::toothbrush) {
        SetFace(pet::Turtle::Stage::WashingTeeths);
        if (inMouth) CleaningTurtle();
    }
}

void Item::Release() {
    Hold(false);
    if (!currentItem) return;
    if (category != Category::FoodCategory) {
        LoadItemStats();
        UseItem(currentItem->ID, pet::ItemCategoryName(currentItem->category));
        return;
    }
    // Anywhere on the turtle feeds it, as a tap there does: the mouth alone is a small target,
    // and an open list may lie over it.
    if (!inMouth && !onSHell && !onHead) {
        GetTransform().SetPosition(startPos);
        SetFace(pet::Turtle::Stage::ClosedMouth);
        return;
    }
    LoadItemStats();
    if (!UseItem(currentItem->ID, pet::ItemCategoryName(currentItem->category))) {
        SetFace(pet::Turtle::Stage::ClosedMouth);
        return;
    }
    SetFace(pet::Turtle::Stage::Eating);
    if (TurtleLook* look = TurtleLook::Instance()) look->OnEat();
}

void Item::DropAt(engine::Vector3 worldPoint) {
    const engine::BoxCollider* box = Collider();
    if (!currentItem || !box || !box->Enabled()) return;
    GetTransform().SetPosition({worldPoint.x, worldPoint.y, 0.0f});
    // No physics step runs between the move and the release, so no contact says where the item
    // is: the point stands for the mouth, and the flag goes back so a later drag is not fooled.
    const bool wasInMouth = inMouth;
    inMouth = true;
    Release();
    inMouth = wasInMouth;
}

void Item::LoadItemStats() {
    if (!currentItem) return;
    for (std::size_t i = 0; i < statsToAdd.size(); ++i)
        statsToAdd[i] = i < currentItem->statToIncrease.size() ? currentItem->statToIncrease[i] : 0.0f;
}

// Eases towards full size, then towards three quarters, and back: the item breathes in the hand.
void Item::ItemPulse() {
    engine::Transform& t = GetTransform();
    const engine::Vector3 s = t.LocalScale();
    if (isPulsing) {
        t.SetLocalScale({s.x + (1.0f - s.x) * 0.13f, s.y + (1.0f - s.y) * 0.13f, s.z + (1.0f - s.z) * 0.13f});
        if (t.LocalScale().x >= 0.99f) isPulsing = false;
    } else {
        t.SetLocalScale({s.x + (0.75f - s.x) * 0.15f, s.y + (0.75f - s.y) * 0.15f, s.z + (0.75f - s.z) * 0.15f});
        if (t.LocalScale().x <= 0.76f) isPulsing = true;
    }
}

void Item::SpawnEffect(const std::string& name) {
    auto it = effects.find(name);
    if (it == effects.end() || !it->second) return;
    GetEngine().Spawn(it->second, {nullptr, GetTransform().Position(), GetTransform().Rotation()});
}

void Item::CleaningTurtle() {
    SpawnEffect(currentItem->particleEffectOnUse);
    if (foundation::Audio* audio = foundation::Audio::Instance())
        audio->PlayRepeating(engine::AudioClip::Load(currentItem->soundEffectOnUse));
    if (TurtleLook* look = TurtleLook::Instance()) look->OnCleaning();
}

bool Item::UseItem(int itemID, const std::string& itemType) {
    engine::SaveStore& store = engine::SaveStore::Current();
    const std::string key = keys::ItemCount(itemType, itemID);
    const int held = store.GetInt(key);
    home::UISpawner* spawner = home::UISpawner::Instance();
    if (held <= 0) {
        // Picked from a list that had not caught up: there is none to use, so nothing is given
        // for free and the count never goes below zero; the item moves on to one that is held.
        ResetItem(true);
        if (spawner) spawner->RefreshItemButtons();
        return false;
    }
    {
        // The count goes first and alone: if the save will not take it, the item is not used
        // and its bonuses are not given.
        engine::SaveStore::Transaction use(store);
        store.SetInt(key, held - 1);
        if (!use.Commit()) {
            ResetItem(false);
            return false;
        }
    }
    pet::Stats* stats = pet::Stats::Instance();
    if (stats)
        stats->UpdateStats(statsToAdd[0], statsToAdd[1], statsToAdd[2], statsToAdd[3],
                           currentItem->percentageOfExperience);
    if (!currentItem->eatSoundEffect.empty())
        if (foundation::Audio* audio = foundation::Audio::Instance())
            audio->PlaySound(engine::AudioClip::Load(currentItem->eatSoundEffect));
    if (!currentItem->particleEffectOnUse.empty()) SpawnEffect(currentItem->particleEffectOnUse);
    if (currentItem->category == pet::ItemCategory::toothbrush)
        if (pet::Turtle* turtle = pet::Turtle::Instance()) turtle->StartRoutine(turtle->Eat());
    if (category == Category::BedCategory && currentItem->category == pet::ItemCategory::lamp)
        SetFace(pet::Turtle::Stage::Sleeping);
    if (stats) {
        // What the use gave (needs, experience, a level and its coins) follows the count into
        // the save now rather than at the next periodic save, all of it or none.
        engine::SaveStore::Transaction gains(store);
        stats->SaveStats();
        (void)gains.Commit();
    }
    ResetItem(store.GetInt(key) <= 0);
    if (spawner) spawner->RefreshItemButtons();
    return true;
}

void Item::ResetItem(bool hasItem) {
    GetTransform().SetPosition(startPos);
    if (hasItem) LoadNextItem();
}

void Item::LoadNextItem() {
    home::UISpawner* spawner = home::UISpawner::Instance();
    const int room = CurrentRoom();
    std::size_t leading = 0;
    if (spawner)
        while (leading < spawner->categoryName.size() && !spawner->categoryName[leading].empty()) ++leading;
    if (spawner) {
        // Sized by the previous list on purpose: after a room change without a new fridge list
        // the search may see fewer of this room's categories.
        std::vector<std::string> names(leading);
        for (std::size_t c = 0; c < leading && c < home::UISpawner::kColumns; ++c)
            names[c] = spawner->allCategories[static_cast<std::size_t>(room)][c];
        spawner->categoryName = names;
    }
    const engine::SaveStore& store = engine::SaveStore::Current();
    const pet::CatalogueManager* catalogue = spawner ? spawner->objectManager : nullptr;
    if (spawner && catalogue) {
        for (const std::string& name : spawner->categoryName) {
            if (name.empty()) break;
            const auto array = catalogue->GetArray(name);
            for (std::size_t j = 0; j < array.size(); ++j) {
                if (store.GetInt(keys::ItemCount(name, static_cast<int>(j))) < 1) continue;
                currentItem = array[j];
                if (engine::SpriteRenderer* r = Renderer()) r->sprite = engine::Resources::LoadSprite(array[j].sprite);
                if (room == 4) {
                    category = Category::FoodCategory;
                } else if (static_cast<std::size_t>(room) < spawner->roomCategoryName.size()) {
                    if (auto parsed = CategoryFromName(spawner->roomCategoryName[static_cast<std::size_t>(room)]))
                        category = *parsed;
                }
                return;
            }
        }
    }
    // Nothing left for this room: the item goes until the player picks one again.
    if (engine::SpriteRenderer* r = Renderer()) r->sprite = nullptr;
    if (engine::BoxCollider* c = Collider()) c->SetEnabled(false);
}

}  // namespace home
