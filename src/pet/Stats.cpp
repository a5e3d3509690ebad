#include "pet/Stats.h"

#include "foundation/SaveKeys.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/storage/SaveStore.h"

#include <cmath>
#include <string>

namespace pet {

namespace keys = foundation::SaveKeys;

void Stats::OnStart() {
    CallRepeating([this] { SaveStats(); }, 5.0f, 2.0f);
    LoadStats();
}

void Stats::OnRemove() {
    if (loaded_) SaveStats();
}

// The window closing, or a phone sending the game to the background, may be the last the game
// hears: the needs are written at once, not at the next five-second save.
void Stats::OnQuit() {
    if (loaded_) SaveStats();
}

void Stats::OnUpdate() {
    engine::Text* t = moneyText.Get();
    if (!t || shownMoney_ == money) return;
    t->text = engine::NumberFormat::Float(money);
    shownMoney_ = money;
}

// What the home scene's rewarded ad pays right now.
void Stats::ShowCoinsForAdd() {
    if (engine::Text* t = coinsForAdd.Get()) t->text = std::to_string(lvl * 250);
}

float* Stats::NumberField(const std::string& name) {
    if (name == "hunger") return &hunger;
    if (name == "health") return &health;
    if (name == "happy") return &happy;
    if (name == "energy") return &energy;
    if (name == "experience") return &experience;
    if (name == "maxExperience") return &maxExperience;
    if (name == "money") return &money;
    return nullptr;
}

void Stats::LoadStats() {
    Timer* timer = Timer::Instance();
    const float offlineSeconds = timer ? timer->OfflineSecondsFor(*this) : 0.0f;
    float a = offlineSeconds / 300.0f;
    engine::Log(engine::NumberFormat::Float(a));
    // A clock set back counts like time passed, so winding the phone back never heals the turtle.
    a = std::fabs(a);

    const engine::SaveStore& store = engine::SaveStore::Current();
    hunger = store.GetFloat(keys::kHunger) - a;
    health = store.GetFloat(keys::kHealth) - a;
    happy = store.GetFloat(keys::kHappy) - a;
    if (store.GetInt(keys::kSleeping) == 1)
        energy = store.GetFloat(keys::kEnergy) + 2.0f * a;
    else
        energy = store.GetFloat(keys::kEnergy) - a;
    lvl = store.GetInt(keys::kLvl);
    experience = store.GetFloat(keys::kExperience);
    money = store.GetFloat(keys::kMoney);
    maxExperience = 100.0f;

    if (UIController* ui = UIController::Instance()) ui->UpdateLvl(lvl);
    ShowCoinsForAdd();
    UpdateStats(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    loaded_ = true;
}

void Stats::UpdateStats(float hung, float heal, float happ, float energ, float exp) {
    hunger += hung;
    health += heal;
    happy += happ;
    energy += energ;
    for (const std::string& name : stats) {
        float* field = NumberField(name);
        if (!field) continue;
        if (*field < 0.0f)
            *field = 0.0f;
        else if (*field > 100.0f)
            *field = 100.0f;
    }
    experience += exp;
    // One level per update at most: whatever lies beyond the threshold is dropped by OnLvlUp.
    if (maxExperience <= experience) OnLvlUp();
}

void Stats::OnLvlUp() {
    lvl += 1;
    experience = 0.0f;
    if (lvlUpParticle) GetEngine().Spawn(lvlUpParticle);
    UIController* ui = UIController::Instance();
    if (ui) ui->UpdateLvl(lvl);
    ShowCoinsForAdd();
    if (ui) ui->LvlUp();
}

void Stats::FirstPlay() {
    money = 100.0f;
    energy = 50.0f;
    lvl = 1;
    maxExperience = 100.0f;
    hunger = 50.0f;
    health = 50.0f;
    happy = 50.0f;
    SaveStats();
    LoadStats();
}

void Stats::SaveStats() {
    engine::SaveStore& store = engine::SaveStore::Current();
    store.SetFloat(keys::kHunger, hunger);
    store.SetFloat(keys::kHealth, health);
    store.SetFloat(keys::kHappy, happy);
    store.SetFloat(keys::kEnergy, energy);
    store.SetInt(keys::kLvl, lvl);
    store.SetFloat(keys::kMoney, money);
    store.SetFloat(keys::kExperience, experience);
}

void Stats::OpenPercentagePanel() {
    if (engine::Text* t = panelLvl.Get()) t->text = std::to_string(lvl);
    if (engine::Image* bar = fillLvlImage.Get()) bar->SetFillAmount(experience / maxExperience);
}

}  // namespace pet
