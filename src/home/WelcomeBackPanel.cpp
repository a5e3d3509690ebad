/*
 * Checks the pet's absence on the first update and, if it is worth telling, fills a card with it
 * and then waits for a tap to close it. Show writes the texts and pictures first and activates the
 * panel last, using AwayFor and Change for the wording. Whether the card is open is kept nowhere
 * but in the panel's own active flag, which Shown reads for both OnUpdate and Close.
 */
#include "home/WelcomeBackPanel.h"

#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

#include <cmath>
#include <string>

namespace home {

void WelcomeBackPanel::OnUpdate() {
    // After every start of the scene, when the launch's load has run whichever start came first.
    if (!checked_) {
        // Set before the test, so an absence not worth telling also uses up the one check.
        checked_ = true;
        if (const pet::Stats* stats = pet::Stats::Instance(); stats && stats->absence.WorthTelling()) Show(stats->absence);
        return;
    }
    if (!Shown()) return;
    // A press the frame the card came up belongs to what was under it before.
    if (++shownFrames_ > 1 && engine::Input::GetMouseButtonDown(0)) Close();
}

void WelcomeBackPanel::Show(const pet::Absence& absence) {
    const Phrase phrase = AwayFor(absence.seconds);
    if (engine::Text* t = away.Get()) t->SetKey(phrase.key, phrase.args);
    for (pet::Need need : pet::kNeeds) {
        const auto i = static_cast<std::size_t>(need);
        if (engine::Text* t = changes[i].Get()) t->SetPlain(Change(absence.before[i], absence.after[i]));
    }
    const pet::Need first = absence.FirstCare();
    const std::string name = pet::NeedName(first);
    if (engine::Image* icon = careIcon.Get()) icon->sprite = needIcons[static_cast<std::size_t>(first)];
    if (engine::Text* t = careText.Get()) t->SetKey("welcome.first." + name);
    const pet::CatalogueManager* catalogue = pet::CatalogueManager::Shared();
    const pet::Stats* stats = pet::Stats::Instance();
    // Without Stats the item is picked as for level 1; without a catalogue there is none, and the
    // row is hidden.
    const pet::ItemDefinition* item =
        catalogue ? pet::Absence::ItemFor(first, *catalogue, engine::SaveStore::Current(), stats ? stats->lvl : 1)
                  : nullptr;
    if (engine::SceneObject* row = itemRow.Get()) row->SetActive(item != nullptr);
    if (item) {
        if (engine::Image* image = itemImage.Get()) image->sprite = engine::Resources::LoadSpriteOrPlaceholder(item->sprite);
        if (engine::Text* t = itemName.Get()) t->SetKey(std::string("home.item.") + pet::ItemCategoryName(item->category));
    }
    std::string line = "Welcome back after " + engine::NumberFormat::Fixed(absence.seconds, 0) + " s:";
    for (pet::Need need : pet::kNeeds) {
        const auto i = static_cast<std::size_t>(need);
        line += std::string(" ") + pet::NeedName(need) + " " + Change(absence.before[i], absence.after[i]) + ",";
    }
    line += std::string(" first ") + name + ", helps " +
            (item ? pet::ItemCategoryName(item->category) + std::to_string(item->ID) : std::string("nothing"));
    engine::Log(line);
    // The next update counts to 1 and ignores a press; from the one after, a press closes the
    // card.
    shownFrames_ = 0;
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
}

void WelcomeBackPanel::Close() {
    if (!Shown()) return;
    engine::Log("Welcome back closed");
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

bool WelcomeBackPanel::Shown() const {
    const engine::SceneObject* p = panel.Get();
    return p && p->ActiveSelf();
}

std::string WelcomeBackPanel::Change(float before, float after) {
    // Both ends are rounded before subtracting, so the sum on the card adds up: 50.4 and 39.6 give
    // 50, 40 and −10, where the raw difference would round to −11.
    const double from = std::round(before), to = std::round(after);
    const double change = to - from;
    std::string out = engine::NumberFormat::Fixed(from, 0) + " \u2192 " + engine::NumberFormat::Fixed(to, 0);
    if (change > 0) return out + " (+" + engine::NumberFormat::Fixed(change, 0) + ")";
    if (change < 0) return out + " (\u2212" + engine::NumberFormat::Fixed(-change, 0) + ")";
    return out;
}

WelcomeBackPanel::Phrase WelcomeBackPanel::AwayFor(float seconds) {
    // Part minutes are dropped, so 59 s reads as 0 minutes, and a negative time counts by its
    // size.
    const auto minutes = static_cast<long long>(std::fabs(seconds) / 60.0f);
    const long long hours = minutes / 60, days = hours / 24;
    // Only the two largest units are told: 90000 s is 1500 minutes or 25 hours, giving 1 day and 1
    // hour.
    if (days > 0) return {"welcome.away.days", {std::to_string(days), std::to_string(hours % 24)}};
    if (hours > 0) return {"welcome.away.hours", {std::to_string(hours), std::to_string(minutes % 60)}};
    return {"welcome.away.minutes", {std::to_string(minutes)}};
}

}  // namespace home
