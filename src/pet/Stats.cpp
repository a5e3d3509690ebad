#include "pet/Stats.h"

#include "foundation/SaveKeys.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

void Stats::OnBackground() { OnQuit(); }

void Stats::OnUpdate() {
    engine::Text* t = moneyText.Get();
    if (!t || shownMoney_ == money) return;
    t->text = engine::NumberFormat::Float(money);
    shownMoney_ = money;
}

std::int64_t Stats::CoinsForAd(int level) { return static_cast<std::int64_t>(level) * 250; }

float Stats::Earn(float balance, double coins) {
    const double sum = static_cast<double>(balance) + coins;
    if (sum <= static_cast<double>(kMaxMoney)) return static_cast<float>(sum);
    return std::max(balance, kMaxMoney);
}

// What the home scene's rewarded ad pays right now.
void Stats::ShowCoinsForAdd() {
    if (engine::Text* t = coinsForAdd.Get()) t->text = std::to_string(CoinsForAd(lvl));
}

NeedValues Stats::Needs() const { return {hunger, health, happy, energy}; }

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

// A stored number the game cannot have written (a damaged or edited save) comes back into its
// range, with a warning the first time this object meets it.
float Stats::Checked(const char* key, float value, float low, float high, bool quietAbove) {
    using engine::NumberFormat;
    std::string why;
    float fixed = value;
    if (std::isnan(value)) {
        why = "not a number";
        fixed = low;
    } else if (value < low) {
        why = "below " + NumberFormat::Float(low);
        fixed = low;
    } else if (value > high) {
        why = "above " + NumberFormat::Float(high);
        fixed = high;
        if (quietAbove) return fixed;
    } else {
        return value;
    }
    if (warned_.insert(key).second)
        engine::LogWarning(std::string("The save holds ") + key + " " + NumberFormat::Float(value) + ", " + why +
                           "; it loads as " + NumberFormat::Float(fixed));
    return fixed;
}

void Stats::LoadStats() {
    Timer* timer = Timer::Instance();
    const float offlineSeconds = timer ? timer->OfflineSecondsFor(*this) : 0.0f;
    const float a = NeedDecay::Points(offlineSeconds);
    engine::Log(engine::NumberFormat::Float(offlineSeconds / NeedDecay::kSecondsPerPoint));

    const engine::SaveStore& store = engine::SaveStore::Current();
    auto need = [&](const char* key, bool quietAbove = false) {
        return Checked(key, store.GetFloat(key), 0.0f, 100.0f, quietAbove);
    };
    absence.seconds = offlineSeconds;
    absence.sleeping = store.GetInt(keys::kSleeping) == 1;
    // A minigame adds its 10 points to the stored happiness, so above 100 is usual and only clamped.
    absence.before = {need(keys::kHunger), need(keys::kHealth), need(keys::kHappy, true), need(keys::kEnergy)};
    const NeedValues decayed = NeedDecay::Apply(absence.before, a, absence.sleeping);
    hunger = decayed[0];
    health = decayed[1];
    happy = decayed[2];
    energy = decayed[3];
    lvl = store.GetInt(keys::kLvl);
    if (lvl < 1) {
        if (warned_.insert(keys::kLvl).second)
            engine::LogWarning("The save holds lvl " + std::to_string(lvl) + ", below the first level; it loads as 1");
        lvl = 1;
    }
    maxExperience = 100.0f;
    experience = Checked(keys::kExperience, store.GetFloat(keys::kExperience), 0.0f, maxExperience);
    money = Checked(keys::kMoney, store.GetFloat(keys::kMoney), 0.0f, std::numeric_limits<float>::max());

    if (UIController* ui = UIController::Instance()) ui->UpdateLvl(lvl);
    ShowCoinsForAdd();
    const int storedLvl = lvl;
    UpdateStats(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    absence.after = Needs();
    if (lvl != storedLvl) {
        // A level reached by the stored experience is paid once: the other load of this launch,
        // and every later one, must find it done rather than level up again. The level and what
        // it paid go together: a game killed between them would keep the level without its coins.
        engine::SaveStore& out = engine::SaveStore::Current();
        auto write = [&out, this] {
            out.SetInt(keys::kLvl, lvl);
            out.SetFloat(keys::kMoney, money);
            out.SetFloat(keys::kExperience, experience);
        };
        engine::SaveStore::Transaction levelUp(out);
        write();
        // A save that will not take them puts them back; written again one by one they stay in
        // memory for the session at least, so the other load still finds the level paid.
        if (!levelUp.Commit()) write();
    }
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
        if (!(*field >= 0.0f))  // NaN too: a need is a number within 0..100
            *field = 0.0f;
        else if (*field > 100.0f)
            *field = 100.0f;
    }
    experience += exp;
    // One level per update at most: whatever lies beyond the threshold is dropped by OnLvlUp.
    if (maxExperience <= experience) OnLvlUp();
}

void Stats::OnLvlUp() {
    if (lvl < kMaxLvl) lvl += 1;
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
    // Whole points gathered, never rounded up to a level not reached yet.
    if (engine::Text* t = experienceText.Get())
        t->SetKey("home.levelpanel.experience", {engine::NumberFormat::Fixed(std::floor(experience), 0),
                                                 engine::NumberFormat::Fixed(maxExperience, 0)});
    // What OnLvlUp will pay: the new level times 15.
    if (engine::Text* t = nextLevelText.Get())
        t->SetKey("home.levelpanel.next", {std::to_string((static_cast<std::int64_t>(lvl) + 1) * 15)});
}

void Stats::ShowProgress() {
    if (UIController* ui = UIController::Instance()) ui->UpdateLvl(lvl);
    ShowCoinsForAdd();
    OpenPercentagePanel();
}

}  // namespace pet
