/*
 * Runs the home room: which room is shown, the colours of its parts, its furniture and its open
 * button. The save store holds the room number and a colour index per room and part, and
 * LoadRoomOutlook turns these into images. ChangeRoom first sends a copy of the old room sliding
 * away, then sets roomID, redraws and saves the number. roomID has to be set before the loaders
 * run, since part of the drawing reads it rather than the argument.
 */
#include "home/RoomManager.h"

#include "foundation/SaveKeys.h"
#include "home/Frame.h"
#include "home/UISpawner.h"
#include "pet/Account.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiRect.h"

namespace home {

namespace keys = foundation::SaveKeys;

namespace {

// Carries the slide routine of a room copy, so the routine ends with the copy.
class RoomSlide : public engine::Component {};

}  // namespace

void RoomManager::OnStart() {
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.HasKey(keys::kFirstRun)) {
        // roomParts and kRoomPartDefaults run in the same order, so p picks both a part and its
        // first colour.
        for (int r = 0; r <= maxRoomID; ++r)
            for (std::size_t p = 0; p < roomParts.size(); ++p)
                store.SetInt(keys::RoomPart(r, roomParts[p]), keys::kRoomPartDefaults[p]);
        // Set once the defaults are in, so that later starts leave the player's colours alone.
        store.SetInt(keys::kFirstRun, 1);
    }
    // The colours the rooms start in are the pet's own, in a save from before that rule too:
    // none is sold back, and one already bought keeps its mark.
    for (const int k : keys::kRoomPartDefaults)
        if (store.GetInt(keys::RoomColorBought(k)) == 0) store.SetInt(keys::RoomColorBought(k), 1);
    roomID = store.GetInt(keys::kRoomID);
    LoadRoomOutlook(roomID);
    LoadRoomButtons(roomID);
}

void RoomManager::ChangeRoom(int value) {
    // The copy must be made before the new room loads, as it has to carry the old room's look.
    ChangeRoomAnimation(value);
    // Counted wide: a stored room of 2147483647 plus one step is past the last room, not below 0.
    long long n = static_cast<long long>(roomID) + value;
    // A step past one end lands on the other end, with no remainder carried over: with maxRoomID
    // 3, room 3 plus 1 or plus 2 gives 0, and room 0 minus 1 gives 3.
    if (n > maxRoomID) n = 0;
    if (n < 0) n = maxRoomID;
    roomID = static_cast<int>(n);
    LoadRoomOutlook(roomID);
    LoadRoomButtons(roomID);
    engine::SaveStore::Current().SetInt(keys::kRoomID, roomID);
}

void RoomManager::PickColor(int color, const std::string& part) {
    SaveRoomColors(roomID, part, color);
    // Comes after the save, so the store already holds the new colour.
    if (pet::Account::IsSignedIn()) pet::Account::Current()->UpdateUserRoomData();
}

void RoomManager::SaveRoomColors(int ID, const std::string& part, int color) {
    engine::SaveStore::Current().SetInt(keys::RoomPart(ID, part), color);
    // The redraw is of the current room; a colour saved for another one shows once that room is
    // entered.
    LoadRoomOutlook(roomID);
}

void RoomManager::ChangeRoomAnimation(int dir) {
    engine::SceneObject* source = roomToAnimate.Get();
    if (!source) return;
    auto* sourceRect = source->GetComponent<engine::UiRect>();
    engine::SpawnOptions where;
    where.parent = canvasTransform.Get();
    engine::SceneObject& copy = GetEngine().Instantiate(*source, where);
    if (auto* rect = copy.GetComponent<engine::UiRect>()) {
        rect->localScale = {1.0f, 1.0f, 1.0f};
        rect->localRotation = 0.0f;
        if (sourceRect) rect->anchoredPosition = sourceRect->anchoredPosition;
        rect->SetOffsetMax({0.0f, 0.0f});
    }
    auto* slide = copy.AddComponent<RoomSlide>();
    slide->StartRoutine(MoveRoom(&copy, dir));
    // Removing the copy after two seconds also ends its slide, since MoveRoom loops only while the
    // copy exists.
    GetEngine().Destroy(&copy, 2.0f);
}

engine::Routine RoomManager::MoveRoom(engine::Ref<engine::SceneObject> copy, int dir) {
    // Each step shifts the copy half a world unit against dir: with 100 canvas units to a world
    // unit, dir 1 moves x by -50.
    while (engine::SceneObject* room = copy.Get()) {
        if (room->IsRemoved()) co_return;
        if (auto* rect = room->GetComponent<engine::UiRect>())
            rect->anchoredPosition.x += -0.5f * static_cast<float>(dir) * canvasUnitsPerWorldUnit;
        co_await engine::Wait(0.01f);
    }
}

// Null for an unknown part name or an image that is not set, so callers check before painting.
engine::Image* RoomManager::PartImage(const std::string& part) const {
    if (part == "background") return background.Get();
    if (part == "floor") return floor.Get();
    if (part == "floorStrip") return floorStrip.Get();
    return nullptr;
}

engine::Color RoomManager::DefaultColor(const std::string& part) const {
    const int k = DefaultColorIndex(part);
    // White stands in for an unknown part or a default index beyond the palette.
    if (k >= 0 && static_cast<std::size_t>(k) < colors.size()) return colors[static_cast<std::size_t>(k)];
    return engine::Color::White();
}

int RoomManager::DefaultColorIndex(const std::string& part) const {
    for (std::size_t p = 0; p < roomParts.size(); ++p)
        if (roomParts[p] == part) return keys::kRoomPartDefaults[p];
    return -1;
}

int RoomManager::ShownColor(const std::string& part) const {
    const std::string key = keys::RoomPart(roomID, part);
    const engine::SaveStore& store = engine::SaveStore::Current();
    // Here -1 means that nothing is stored. A stored index the palette lacks, such as 7 with 5
    // colours, gives the part's default index instead, in line with what LoadRoomOutlook paints.
    if (!store.HasKey(key)) return -1;
    const int k = store.GetInt(key);
    return k >= 0 && static_cast<std::size_t>(k) < colors.size() ? k : DefaultColorIndex(part);
}

// Room 2 with variant 1 gives Furnitures/2/1.
std::string RoomManager::FurniturePath(int room, int variant) {
    return "Furnitures/" + std::to_string(room) + "/" + std::to_string(variant);
}

void RoomManager::LoadRoomOutlook(int ID) {
    engine::Log("jazda" + std::to_string(ID));
    const engine::SaveStore& store = engine::SaveStore::Current();
    for (const std::string& p : roomParts) {
        const std::string key = keys::RoomPart(ID, p);
        // A part with no stored colour keeps the one its image has.
        if (!store.HasKey(key)) continue;
        const int k = store.GetInt(key);
        engine::Image* image = PartImage(p);
        if (k >= 0 && static_cast<std::size_t>(k) < colors.size()) {
            if (image) image->color = colors[static_cast<std::size_t>(k)];
        } else {
            // A palette that shrank, or a damaged save: the part shows its first-run colour
            // rather than reading past the palette or keeping the last room's colour.
            if (image) image->color = DefaultColor(p);
            // The insert succeeds once per key, so a bad colour is reported once and not on each
            // redraw.
            if (warnedKeys.insert(key).second)
                engine::LogWarning(key + " holds colour " + std::to_string(k) + ", which the palette does not have; "
                                   "the room shows its default");
        }
        engine::Log("jaki kolor wariacie?" + std::to_string(k));
    }
    // Sprites follow roomID while the colours above follow ID; the callers here pass roomID, so
    // the two match. A room without an entry in roomLayers keeps the sprites already set.
    if (roomID >= 0 && static_cast<std::size_t>(roomID) < roomLayers.size()) {
        const RoomLayerSprites& layers = roomLayers[static_cast<std::size_t>(roomID)];
        if (engine::Image* i = background.Get()) i->sprite = layers.background;
        if (engine::Image* i = pattern.Get()) i->sprite = layers.pattern;
        if (engine::Image* i = floor.Get()) i->sprite = layers.floor;
        if (engine::Image* i = floorStrip.Get()) i->sprite = layers.floorStrip;
    }
    if (engine::Image* f = furniture.Get()) f->sprite = engine::Resources::LoadSprite(FurniturePath(roomID, furnitureID));
    if (Frame* frame = Frame::Instance()) frame->LoadFrame();
}

void RoomManager::LoadRoomButtons(int ID) {
    if (engine::Button* b = openButton.Get())
        if (engine::Image* image = b->TargetGraphic(); image && ID >= 0 && static_cast<std::size_t>(ID) < openButtonSprites.size())
            image->sprite = openButtonSprites[static_cast<std::size_t>(ID)];
    if (engine::SceneObject* held = item.Get()) {
        if (auto* r = held->GetComponent<engine::SpriteRenderer>()) r->sprite = nullptr;
        // Without its picture the item must not take a press either, or an unseen touch could
        // feed the turtle the last room's item; the next pick enables it again.
        if (auto* c = held->GetComponent<engine::BoxCollider>()) c->SetEnabled(false);
    }
    LoadButtonListeners(ID);
}

void RoomManager::LoadButtonListeners(int) {
    engine::Button* b = openButton.Get();
    if (!b) return;
    // This runs at each room change, so the old listener is cleared first, or one press would call
    // OpenPanelListener several times.
    b->RemoveAllListeners();
    // The spawner is looked up at the press, so it need not exist yet when the listener is added.
    b->AddListener([] {
        if (UISpawner* spawner = UISpawner::Instance()) spawner->OpenPanelListener();
    });
}

void RoomManager::LoadScene(int scene) { GetEngine().LoadScene(scene); }

}  // namespace home
