/*
 * Keeps a numbered list of pictures, shows one of them in the frame and fills a grid with a button
 * for each. Unlocks are saved per picture and choices per room, so a picture paid for once can
 * hang in any room. Creation loads the list, which everything else indexes; LoadFrame then applies
 * the current room's stored choice, and opening the panel rebuilds the grid from the save. The
 * mark in inUse follows the picture on show through each of these steps.
 */
#include "home/Frame.h"

#include "foundation/SaveKeys.h"
#include "foundation/Utilities.h"
#include "home/MissingCoins.h"
#include "home/RoomManager.h"
#include "home/UISpawner.h"
#include "pet/Purchase.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace home {

namespace keys = foundation::SaveKeys;

namespace {
int CurrentRoom() {
    const RoomManager* rooms = RoomManager::Instance();
    return rooms ? rooms->roomID : 0;
}
}  // namespace

// The pictures are counted at creation rather than at start: the room applies its look, frame
// picture included, when it starts, and every creation comes before every start.
void Frame::OnCreate() {
    // The folder is only counted here; the pictures are then loaded by number so that index and
    // saved ID agree. Five pictures must therefore be named 0 to 4, without a gap.
    const int count = static_cast<int>(engine::Resources::LoadAllSprites("Frame/").size());
    allImages.clear();
    for (int i = 0; i < count; ++i) allImages.push_back(engine::Resources::LoadSprite("Frame/" + std::to_string(i)));
    if (engine::Image* shown = image.Get()) defaultPicture = shown->sprite;
    // The picture a frame starts with is the pet's own, in a save from before that rule too: it
    // is never sold back.
    if (const int own = Hanging(); own >= 0) {
        // This needs the list filled above, since Hanging searches it. Reading first avoids
        // writing the same value again at each creation.
        engine::SaveStore& store = engine::SaveStore::Current();
        if (store.GetInt(keys::FrameUnlocked(own)) != 1) store.SetInt(keys::FrameUnlocked(own), 1);
    }
    Register();
}

// Compares the sprite pointers, not their contents, so the frame has to show the very sprite
// object held in the list; the first match wins.
int Frame::Hanging() const {
    const engine::Image* shown = image.Get();
    if (!shown) return -1;
    for (int i = 0; i < PictureCount(); ++i)
        if (allImages[static_cast<std::size_t>(i)] == shown->sprite) return i;
    return -1;
}

// Also runs from UnlockImage, inside the listener of a button in this same grid. That works
// because the old children are removed only at the end of the frame, so the pressed button
// outlives its own listener call.
void Frame::OpenFrameUIPanel() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
    foundation::Utilities::DestroyChildrens(gridTransform.Get());
    inUse.Reset(Hanging());
    const engine::SaveStore& store = engine::SaveStore::Current();
    for (int i = 0; i < PictureCount(); ++i) SpawnButtons(store.GetInt(keys::FrameUnlocked(i)) == 1, i);
}

void Frame::SpawnButtons(bool unlocked, int ID) {
    const UISpawner* spawner = UISpawner::Instance();
    if (!spawner || !spawner->emptyButton || !HasPicture(ID)) return;
    engine::SpawnOptions where;
    where.parent = gridTransform.Get();
    engine::SceneObject& copy = GetEngine().Spawn(spawner->emptyButton, where);
    copy.name = "Picture" + std::to_string(ID);  // input files choose pictures by name
    auto* button = copy.GetComponent<engine::Button>();
    if (!button) return;
    engine::Image* shown = button->TargetGraphic();
    inUse.Add(copy, ID);
    if (unlocked) {
        if (shown) shown->sprite = allImages[static_cast<std::size_t>(ID)];
        button->AddListener([this, ID] { PickImage(ID); });
        return;
    }
    if (shown) shown->sprite = engine::Resources::LoadSpriteOrPlaceholder("lock");
    engine::Ref<engine::SceneObject> pressed = &copy;
    button->AddListener([this, ID, pressed] {
        // A refusal can also come from the save while the balance is high enough; missing is then
        // 0 and no note appears.
        if (UnlockImage(ID)) return;
        if (const int missing = CoinsMissingForPicture(pet::Stats::money); missing > 0)
            if (MissingCoins* m = missingCoins.Get()) m->Show(pressed.Get(), missing);
    });
    if (auto* price = copy.GetComponentInChildren<engine::Text>(true)) price->SetEnabled(true);
}

void Frame::PickImage(int ID) {
    if (!HasPicture(ID)) return;
    // The choice is stored under the room on show alone, so other rooms keep theirs.
    engine::SaveStore::Current().SetInt(keys::FrameForRoom(CurrentRoom()), ID);
    if (engine::Image* shown = image.Get()) shown->sprite = allImages[static_cast<std::size_t>(ID)];
    inUse.Show(ID);
}

bool Frame::UnlockImage(int ID) {
    // A balance of exactly 250 is enough, unlike for a room colour; 249 is refused.
    if (pet::Stats::money < kPicturePrice) return false;
    if (!pet::Purchase::Pay(kPicturePrice, keys::FrameUnlocked(ID), 1)) return false;
    // Rebuilding the grid turns the lock into the picture, and its new button now picks instead of
    // unlocking. The picture is not hung until it is pressed again.
    OpenFrameUIPanel();
    return true;
}

void Frame::LoadFrame() {
    const std::string key = keys::FrameForRoom(CurrentRoom());
    const engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.HasKey(key)) return;
    const int ID = store.GetInt(key);
    engine::Image* shown = image.Get();
    if (HasPicture(ID)) {
        if (shown) shown->sprite = allImages[static_cast<std::size_t>(ID)];
        inUse.Show(ID);
        return;
    }
    // A picture taken out of the game, or a damaged save: the room shows the frame's own picture.
    if (shown) shown->sprite = defaultPicture;
    // Asked only after the default is back in place, so the mark lands on that picture, or gets -1
    // if the default is not in the list.
    inUse.Show(Hanging());
    // The insert succeeds only the first time for a key, so each room's bad choice is logged once
    // in this component's life, however often the room is entered.
    if (warned.insert(key).second)
        engine::LogWarning(key + " names picture " + std::to_string(ID) + ", which does not exist; the frame shows its default");
}

int Frame::CoinsMissingForPicture(float balance) {
    return pet::Purchase::CoinsMissing(kPicturePrice, balance);
}

}  // namespace home
