#include "home/UIRoomCustomization.h"

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "foundation/Utilities.h"
#include "home/Buy.h"
#include "home/MissingCoins.h"
#include "home/RoomManager.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"

namespace home {

namespace keys = foundation::SaveKeys;

namespace {

void PlayClick() {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
}

// Swatches already marked for removal still hang in the grid until the frame ends; they do not
// count, or a grid emptied in this frame would refill without its pacing.
bool HasLiveChildren(const engine::SceneObject& grid) {
    for (const engine::SceneObject* child : grid.Children())
        if (!child->IsRemoved()) return true;
    return false;
}

}  // namespace

void UIRoomCustomization::ChangeTab(int Tab) {
    const RoomManager* rooms = RoomManager::Instance();
    if (!rooms || Tab < 0 || static_cast<std::size_t>(Tab) >= rooms->roomParts.size()) return;
    for (const engine::Ref<engine::Button>& tab : tabs)
        if (engine::Button* b = tab.Get())
            if (engine::Image* image = b->TargetGraphic()) image->color = unselectedTab;
    if (static_cast<std::size_t>(Tab) < tabs.size())
        if (engine::Button* b = tabs[static_cast<std::size_t>(Tab)].Get())
            if (engine::Image* image = b->TargetGraphic()) image->color = selectedTab;
    StopAllRoutines();
    StartRoutine(SpawnColors(rooms->roomParts[static_cast<std::size_t>(Tab)]));
}

engine::Routine UIRoomCustomization::SpawnColors(std::string part) {
    engine::SceneObject* grid = WallsPanelColorsGrid.Get();
    const RoomManager* rooms = RoomManager::Instance();
    if (!grid || !rooms) co_return;
    if (HasLiveChildren(*grid)) {
        useYield = false;
        foundation::Utilities::DestroyChildrens(grid);
    } else {
        useYield = true;
    }
    const engine::SaveStore& store = engine::SaveStore::Current();
    inUse.Reset(rooms->ShownColor(part));
    const std::size_t count = rooms->colors.size();
    for (std::size_t n = 0; n < count; ++n) {
        const int i = static_cast<int>(n);
        // The grid and the palette are read again each step: a paced fill outlives frames.
        grid = WallsPanelColorsGrid.Get();
        rooms = RoomManager::Instance();
        if (!grid || !rooms || n >= rooms->colors.size()) co_return;
        engine::SpawnOptions where;
        where.parent = grid;
        engine::SceneObject& swatch = GetEngine().Spawn(colorPanelTemplate, where);
        swatch.name = "Swatch" + std::to_string(i);  // input files pick colours by name
        if (auto* image = swatch.GetComponent<engine::Image>()) image->color = rooms->colors[n];
        if (auto* button = swatch.GetComponentInChildren<engine::Button>(true)) {
            engine::Ref<UIRoomCustomization> self = this;
            button->AddListener([i, part, self] {
                if (RoomManager* r = RoomManager::Instance()) r->PickColor(i, part);
                if (UIRoomCustomization* panel = self.Get()) panel->inUse.Show(i);
            });
            button->AddListener(PlayClick);
        }
        if (store.GetInt(keys::RoomColorBought(i)) == 0) {
            engine::SpawnOptions over;
            over.parent = &swatch;
            engine::SceneObject& cover = GetEngine().Spawn(buyButton, over);
            cover.name = "BuyColor" + std::to_string(i);
            engine::Ref<engine::SceneObject> coverRef = &cover;
            if (auto* b = cover.GetComponent<engine::Button>())
                b->AddListener([this, i, coverRef] {
                    OnBuyPressed(i, coverRef.Get());
                    PlayClick();
                });
        }
        inUse.Add(swatch, i);  // after the cover, so a colour in use is marked over it too
        if (useYield) {
            if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->buttonSpawnSound);
            co_await engine::NextFrame();
        }
    }
}

void UIRoomCustomization::OnBuyPressed(int color, engine::SceneObject* button) {
    Buy* buy = Buy::Instance();
    if (!buy || buy->BuyColor(color)) return;
    // A refusal for want of coins says so; one the save made keeps quiet, as it always has.
    if (const int missing = Buy::CoinsMissingForColor(pet::Stats::money); missing > 0)
        if (MissingCoins* m = missingCoins.Get()) m->Show(button, missing);
}

void UIRoomCustomization::ClosePanel() {
    // A fill still running would put the swatches straight back and spoil the next paced fill.
    StopAllRoutines();
    foundation::Utilities::DestroyChildrens(WallsPanelColorsGrid.Get());
    inUse.Reset(-1);
}

}  // namespace home
