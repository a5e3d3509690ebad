/*
 * Runs the turtle's wardrobe: a grid of owned wearables for one category at a time, a panel of
 * colours for the chosen part, and the ways to gain more of both. A choice shows on a scene object
 * found by name and goes to the save store at once. Picking a part sets PartName, from which the
 * colour panel is built; a locked colour opens the dialog, which leads to Buy or to an ad offer
 * that holds the colour for UnlockForFree. Button listeners keep a Ref to the manager and test it,
 * so a click after it is gone does nothing.
 */
#include "wardrobe/TurtleEditorManager.h"

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "foundation/SceneAds.h"
#include "foundation/Utilities.h"
#include "home/ColorsManager.h"
#include "pet/Account.h"
#include "pet/CatalogueManager.h"
#include "pet/OutfitPalette.h"
#include "pet/Purchase.h"
#include "pet/Stats.h"
#include "pet/WearData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"
#include "wardrobe/DebugLines.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace wardrobe {

namespace keys = foundation::SaveKeys;
using engine::Ref;
using engine::SceneObject;

namespace {

engine::SaveStore& Store() { return engine::SaveStore::Current(); }

// Null when the scene has no ColorsManager; the colour panel then stays empty.
const std::vector<engine::Color>* Palette() {
    const home::ColorsManager* colors = home::ColorsManager::Instance();
    return colors ? &colors->colors : nullptr;
}

// White leaves a sprite's own colours unchanged, so an index outside the palette, such as 12 of
// 10, shows the part untinted.
engine::Color PaletteColor(int index) {
    const std::vector<engine::Color>* palette = Palette();
    if (!palette || index < 0 || static_cast<std::size_t>(index) >= palette->size()) return engine::Color::White();
    return (*palette)[static_cast<std::size_t>(index)];
}

// The turtle's parts and slots are world sprites; a UI stand-in (a test's, say) is an image.
void ShowPicture(SceneObject* object, engine::SpritePtr sprite) {
    // With no such object in the scene nothing is drawn, but the callers still save the choice. A
    // null sprite empties the picture.
    if (!object) return;
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->sprite = std::move(sprite);
    else if (auto* image = object->GetComponent<engine::Image>()) image->sprite = std::move(sprite);
}

void Tint(SceneObject* object, engine::Color color) {
    if (!object) return;
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->color = color;
    else if (auto* image = object->GetComponent<engine::Image>()) image->color = color;
}

// Prefers the graphic that the button itself tints and falls back to an image on the same object.
// Null when there is neither, so callers test it.
engine::Image* PictureOf(SceneObject& button) {
    if (auto* b = button.GetComponent<engine::Button>())
        if (engine::Image* image = b->TargetGraphic()) return image;
    return button.GetComponent<engine::Image>();
}

// The wardrobe's choices are scene objects found by name; the rest of the frame never needs them.
SceneObject* FindByName(const std::string& name) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Find(name) : nullptr;
}

foundation::SceneAds* Ads() { return foundation::SceneAds::Instance(); }

void ShowRewardedAd() {
    if (foundation::SceneAds* ads = Ads()) ads->ShowRewardedAdd();
}

}  // namespace

// Puts the defaults into the save before reading them: the owned list must exist before it is
// copied to WearData::ownedIDs, which the inventory is filled from.
void TurtleEditorManager::OnStart() {
    // Each part's own colour is the pet's, in a save from before that rule too: it is never sold
    // back, and it stays chosen where the player has not painted the part.
    for (const std::string_view part : pet::OutfitPalette::Parts()) {
        const std::string key = keys::PartColorUnlocked(part, pet::OutfitPalette::UnpaintedIndex(part));
        // Writes only when the flag is missing or 0, so opening the wardrobe again does not
        // rewrite the save.
        if (Store().GetInt(key) == 0) Store().SetInt(key, 1);
    }
    // A new save starts with the list "0", which the random draw reads as entry 0 of the
    // catalogue.
    if (!Store().HasKey(keys::kOwnedIDs)) Store().SetString(keys::kOwnedIDs, "0");
    pet::WearData::ownedIDs = Store().GetString(keys::kOwnedIDs);
    StartRoutine(LateStart());
    pet::WearData::LoadData();
    // The hats show at once: an empty wardrobe for a second reads as owning nothing.
    FillInventory("hat");
}

engine::Routine TurtleEditorManager::LateStart() {
    co_await engine::Wait(1.0f);
    engine::Log(wardrobe::DebugLines::kLateStart);
    // By now a signed-in player's own list may have come from the cloud.
    RefillInventory();
}

void TurtleEditorManager::RefillInventory() {
    // FillInventory only adds buttons, so the old ones must go first or each wearable would appear
    // twice.
    foundation::Utilities::DestroyChildrens(grid.Get());
    FillInventory(shownCategory_);
}

void TurtleEditorManager::OnUpdate() {
    engine::Text* text = money.Get();
    if (!text) return;
    // The text is formatted only when the amount changes. `moneyShown_` covers the first frame,
    // when the amount may happen to equal the initial `shownMoney_`.
    if (moneyShown_ && shownMoney_ == pet::Stats::money) return;
    shownMoney_ = pet::Stats::money;
    moneyShown_ = true;
    text->text = engine::NumberFormat::Float(pet::Stats::money);
}

void TurtleEditorManager::PlayClick() const {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
}

void TurtleEditorManager::PlaySpawn() const {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->buttonSpawnSound);
}

// Makes the buttons of both the grid and the parts panel. They are removed by destroying the
// children of the parent they were put under.
SceneObject& TurtleEditorManager::SpawnUnder(const engine::Template& source, SceneObject* parent,
                                             const std::string& name, engine::SpritePtr sprite) {
    engine::SpawnOptions where;
    where.parent = parent;
    SceneObject& copy = GetEngine().Spawn(source, where);
    // Named after what it shows, so an input file can click a particular one.
    copy.name = name;
    if (engine::Image* image = PictureOf(copy)) image->sprite = std::move(sprite);
    return copy;
}

// ---------------------------------------------------------------- tabs and inventory

void TurtleEditorManager::ChangeTab(const std::string& category) {
    foundation::Utilities::DestroyChildrens(grid.Get());
    // All tabs are set back first, so the one coloured afterwards is the only one that stands out.
    for (const Ref<engine::Button>& tab : tabs)
        if (engine::Button* b = tab.Get())
            if (engine::Image* image = b->TargetGraphic()) image->color = unselectedColor;
    // The tab to highlight is the object the UI has selected, not one looked up from `category`;
    // with nothing selected the grid still changes.
    if (SceneObject* clicked = engine::UiSystem::SelectedObject())
        if (engine::Image* image = PictureOf(*clicked)) image->color = selectedColor;
    FillInventory(category);
}

void TurtleEditorManager::FillInventory(const std::string& category) {
    // Remembered for RefillInventory, which passes this same field back in, so the assignment may
    // be to itself.
    shownCategory_ = category;
    engine::Log(pet::WearData::ownedIDs);
    std::vector<pet::WearDefinition> owned;
    if (wearManager) owned = wearManager->GetWears(pet::WearData::ownedIDs, category);

    Ref<TurtleEditorManager> self = this;
    // Comes first in the grid, and is there even when nothing of the category is owned.
    SceneObject& takeOff = SpawnUnder(buttonToSpawn, grid.Get(), "TakeOff", removeWearSprite);
    if (auto* button = takeOff.GetComponent<engine::Button>())
        button->AddListener([self, category] {
            if (TurtleEditorManager* editor = self.Get()) editor->RemoveWear(category);
        });

    for (const pet::WearDefinition& wear : owned) {
        engine::SpritePtr sprite = engine::Resources::LoadSprite(wear.sprite);
        SceneObject& copy = SpawnUnder(buttonToSpawn, grid.Get(), "Wear" + std::to_string(wear.ID), sprite);
        if (auto* button = copy.GetComponent<engine::Button>())
            button->AddListener([self, sprite, category, id = wear.ID] {
                if (TurtleEditorManager* editor = self.Get()) editor->PickWear(sprite, category, id);
            });
    }
}

// The category serves as both the scene object's name and the save key: picking wearable 4 as
// "hat" changes the object "hat" and stores 4 under "hat".
void TurtleEditorManager::PickWear(engine::SpritePtr sprite, const std::string& Category, int ID) {
    ShowPicture(FindByName(Category), std::move(sprite));
    Store().SetInt(Category, ID);
}

void TurtleEditorManager::RemoveWear(const std::string& Category) {
    engine::Log(Category);
    ShowPicture(FindByName(Category), nullptr);
    // -1 stands for nothing worn; 0 would not do, being a possible wearable ID.
    Store().SetInt(Category, -1);
}

// ---------------------------------------------------------------- parts and colours

void TurtleEditorManager::PickPart() {
    SceneObject* clicked = engine::UiSystem::SelectedObject();
    if (!clicked) return;
    // The clicked object's name identifies the part from here on: it picks the sprite folder, the
    // save keys and the object to tint.
    PartName = clicked->name;
    SceneObject* panel = PropertiesPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    foundation::Utilities::DestroyChildrens(panel);

    const std::string folder = "Properties/" + PartName;
    resources = engine::Resources::LoadAllSprites(folder);
    // A colour panel still being built frame by frame would go on adding its buttons among the
    // properties.
    StopAllRoutines();

    Ref<TurtleEditorManager> self = this;
    // Only the number of loaded sprites is used here; each is then loaded by its index, so a
    // folder of three must hold sprites named 0, 1 and 2.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const std::string index = std::to_string(i);
        SceneObject& button = SpawnUnder(emptyButton, panel, "Property" + index,
                                         engine::Resources::LoadSprite(folder + "/" + index));
        // Only the colour icon does something; the other properties are pictures for now.
        if (i != 0) continue;
        if (auto* b = button.GetComponent<engine::Button>()) {
            b->AddListener([self] {
                // The routine runs on the manager, not on the button, because its first step
                // destroys the panel's buttons, including the clicked one.
                if (TurtleEditorManager* editor = self.Get()) editor->StartRoutine(editor->OpenColorsPanel(true));
            });
            b->AddListener([self] {
                if (TurtleEditorManager* editor = self.Get()) editor->PlayClick();
            });
        }
    }
}

int TurtleEditorManager::ColorInUse() const {
    const std::string key = keys::PartColor(PartName);
    // HasKey tells a saved colour 0 from no saved colour, and At rejects an index that the palette
    // does not know. Both failures fall back to the part's unpainted colour.
    if (Store().HasKey(key))
        if (const int chosen = Store().GetInt(key); pet::OutfitPalette::At(chosen)) return chosen;
    return pet::OutfitPalette::UnpaintedIndex(PartName);
}

// Rebuilds the panel for PartName. With `animation` one button appears per frame; without it they
// all come in one go, as after an unlock, when the panel is only being refreshed.
engine::Routine TurtleEditorManager::OpenColorsPanel(bool animation) {
    foundation::Utilities::DestroyChildrens(PropertiesPanel.Get());
    // The marks belong to buttons just destroyed, so they are reset before the new buttons are
    // added.
    inUse.Reset(ColorInUse());
    const std::size_t count = Palette() ? Palette()->size() : 0;
    Ref<TurtleEditorManager> self = this;
    for (std::size_t n = 0; n < count; ++n) {
        // Fetched again on each pass, since the panel may have gone while the routine waited for
        // the next frame.
        SceneObject* panel = PropertiesPanel.Get();
        if (!panel) co_return;
        const int i = static_cast<int>(n);
        const bool unlocked = Store().GetInt(keys::PartColorUnlocked(PartName, i)) != 0;
        SceneObject& button = SpawnUnder(emptyButton, panel, "Color" + std::to_string(i),
                                         engine::Resources::LoadSprite(unlocked ? "Color" : "lockedColor"));
        // Locked colours are tinted too, so the player sees what is on offer.
        if (engine::Image* image = PictureOf(button)) image->color = PaletteColor(i);
        inUse.Add(button, i);
        if (auto* b = button.GetComponent<engine::Button>()) {
            if (unlocked) {
                Ref<SceneObject> part = FindByName(PartName);
                b->AddListener([self, i, part] {
                    if (TurtleEditorManager* editor = self.Get()) editor->PickColor(i, part.Get());
                });
            } else {
                // The part's name is copied, so the offer stays tied to the part this button was
                // made for even if PartName changes.
                b->AddListener([self, i, partName = PartName] {
                    if (TurtleEditorManager* editor = self.Get()) editor->UnlockColor(partName, i);
                });
            }
            b->AddListener([self] {
                if (TurtleEditorManager* editor = self.Get()) editor->PlayClick();
            });
        }
        PlaySpawn();
        if (animation) co_await engine::NextFrame();
    }
}

// The part may be null if its object has gone; the colour is still saved and marked as in use.
void TurtleEditorManager::PickColor(int colorID, SceneObject* part) {
    Tint(part, PaletteColor(colorID));
    Store().SetInt(keys::PartColor(PartName), colorID);
    inUse.Show(colorID);
}

// ---------------------------------------------------------------- the unlock dialog

void TurtleEditorManager::UnlockColor(const std::string& part, int ID) {
    ClearButtonListeners();
    if (SceneObject* panel = UnlockPanel.Get()) panel->SetActive(true);
    if (engine::Image* image = ObjectToUnlock.Get()) {
        image->sprite = engine::Resources::LoadSprite("Color");
        image->color = PaletteColor(ID);
    }
    Ref<TurtleEditorManager> self = this;
    if (engine::Button* yes = Yes.Get())
        yes->AddListener([self, cost = price, part, ID] {
            if (TurtleEditorManager* editor = self.Get()) editor->Buy(cost, part, ID, "color");
        });
    if (engine::Button* no = No.Get())
        no->AddListener([self] {
            if (TurtleEditorManager* editor = self.Get()) editor->Cancel();
        });
    if (engine::Button* free = Free.Get())
        free->AddListener([self, part, ID] {
            if (TurtleEditorManager* editor = self.Get()) editor->StartUnlockAdd(part, ID, "color");
        });
}

// Each offer adds its own listeners; without this the dialog's buttons would pile up the
// purchases of every colour offered before.
void TurtleEditorManager::ClearButtonListeners() {
    for (const Ref<engine::Button>& button : {Yes, No, Free})
        if (engine::Button* b = button.Get()) b->RemoveAllListeners();
}

// Closes the dialog and redraws the panel only after the payment has gone through. With type
// "color", part "Shell" and ID 3 the key is "Shellcolor3", the same form that UnlockForFree
// writes.
void TurtleEditorManager::Buy(int priceToPay, const std::string& part, int ID, const std::string& type) {
    if (const int missing = pet::Purchase::CoinsMissing(static_cast<float>(priceToPay), pet::Stats::money); missing > 0) {
        engine::Button* yes = Yes.Get();
        if (home::MissingCoins* note = missingCoins.Get()) note->Show(yes ? &yes->Object() : nullptr, missing);
        return;
    }
    // If the save refuses the coins and the colour, the dialog stays open with nothing paid, as
    // with too few coins.
    if (!pet::Purchase::Pay(static_cast<float>(priceToPay), type == "color" ? part + type + std::to_string(ID) : "", 1))
        return;
    // Runs after Pay, so the account receives the amount left and not the one before the purchase.
    if (pet::Account::IsSignedIn()) pet::Account::Current()->WriteMoney(pet::Stats::money);
    if (SceneObject* panel = UnlockPanel.Get()) panel->SetActive(false);
    // Stops a panel still being filled; otherwise two routines would add buttons to it at once.
    StopAllRoutines();
    StartRoutine(OpenColorsPanel(false));
}

void TurtleEditorManager::Cancel() {
    // The listeners stay on the hidden buttons until UnlockColor clears them for its next offer.
    if (SceneObject* panel = UnlockPanel.Get()) panel->SetActive(false);
}

// The reward comes later and UnlockForFree takes no arguments, so the colour is kept in the hold
// fields. They and the flag are set before the ad is shown, ready for whenever the reward arrives.
void TurtleEditorManager::StartUnlockAdd(const std::string& part, int ID, const std::string& type) {
    if (foundation::SceneAds* ads = Ads()) ads->TurtleEditor = true;
    partHold = part;
    IDHold = ID;
    typeHold = type;
    ShowRewardedAd();
}

void TurtleEditorManager::UnlockForFree() {
    StopAllRoutines();
    // For any other type nothing is unlocked, but the dialog still closes and the flag is cleared.
    if (typeHold == "color") {
        Store().SetInt(partHold + typeHold + std::to_string(IDHold), 1);
        StartRoutine(OpenColorsPanel(false));
    }
    if (SceneObject* panel = UnlockPanel.Get()) panel->SetActive(false);
    // Cleared once paid, so that a later reward does not unlock this colour again.
    if (foundation::SceneAds* ads = Ads()) ads->TurtleEditor = false;
}

// ---------------------------------------------------------------- the random wearable

void TurtleEditorManager::StartUnlockNewRandomItem() {
    if (foundation::SceneAds* ads = Ads()) ads->UnlockNewItem = true;
    ShowRewardedAd();
}

// The daily gift calls this directly, with no ad involved, after it has stored the day.
void TurtleEditorManager::UnlockHandler() { StartRoutine(UnlockNewRandomItem()); }

engine::Routine TurtleEditorManager::UnlockNewRandomItem() {
    co_await engine::EndOfFrame();

    // Starts from the whole catalogue and takes out what is owned. With ten wearables, "0|3|5x|99"
    // removes entries 0 and 3: "5x" is not a number and 99 is out of range.
    notUnlockedItems.clear();
    if (wearManager) notUnlockedItems = wearManager->wears;
    for (const std::string& piece : foundation::Utilities::Split(pet::WearData::ownedIDs, '|')) {
        if (piece.empty() || !wearManager) continue;
        int n = -1;
        const auto parsed = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // Read pieces the way the inventory does: one that is not wholly a number owns nothing,
        // or a damaged "5x" would hide wearable 5 from the draw while no tab ever shows it.
        if (parsed.ec != std::errc() || parsed.ptr != piece.data() + piece.size()) continue;
        if (n < 0 || static_cast<std::size_t>(n) >= wearManager->wears.size()) continue;
        // A piece of the list is a position in `wears`, while the search goes by ID, so the one is
        // turned into the other here.
        const int id = wearManager->wears[static_cast<std::size_t>(n)].ID;
        auto it = std::find_if(notUnlockedItems.begin(), notUnlockedItems.end(),
                               [id](const pet::WearDefinition& w) { return w.ID == id; });
        // A number listed twice is not found the second time, and erasing at end() would be
        // undefined behaviour.
        if (it != notUnlockedItems.end()) notUnlockedItems.erase(it);
    }

    SceneObject* panel = unlockedItemPanel.Get();
    if (notUnlockedItems.empty()) {
        if (!panel) co_return;
        panel->SetActive(true);
        if (auto* text = panel->GetComponentInChildren<engine::Text>(true))
            text->SetKey("wardrobe.gift.allunlocked");
        if (SceneObject* picture = panel->Child(1))
            if (auto* image = picture->GetComponent<engine::Image>()) image->SetEnabled(false);
        co_return;
    }

    // The result is used as an index, so this relies on the upper bound being left out: with 4
    // items the draw must be 0 to 3.
    const int index = engine::Random::Range(0, static_cast<int>(notUnlockedItems.size()));
    const pet::WearDefinition won = notUnlockedItems[static_cast<std::size_t>(index)];
    if (panel) panel->SetActive(true);
    if (engine::Image* image = itemSprite.Get()) image->sprite = engine::Resources::LoadSprite(won.sprite);
    if (foundation::SceneAds* ads = Ads()) ads->UnlockNewItem = false;
    // Must come before the refill, which reads the owned list again.
    pet::WearData::UnlockNewItem(won.ID);
    // A wearable of the tab on show joins it at once, not only at the next change of tab.
    RefillInventory();
}

// There is nothing to save on the way out, because each choice was stored when it was made.
void TurtleEditorManager::Exit() { GetEngine().LoadScene(0); }

}  // namespace wardrobe
