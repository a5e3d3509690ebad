#pragma once

#include "foundation/Singleton.h"
#include "pet/Absence.h"
#include "pet/NeedDecay.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pet {

// The turtle's four needs, its level, experience and the coin balance. One per home scene: it
// loads from the save when the scene starts (less the decay for the time the game was closed),
// saves 5 seconds later and every 2 seconds after that. The balance is class-wide: the wardrobe
// shows and spends it while no Stats object exists.
class Stats : public foundation::Singleton<Stats> {
public:
    Stats() { (void)kResets; }

    engine::Template lvlUpParticle;
    inline static float money = 0.0f;
    engine::Ref<engine::Text> moneyText;
    int lvl = 1;
    float experience = 0.0f;
    float maxExperience = 100.0f;
    float hunger = 0.0f;
    float health = 0.0f;
    float happy = 0.0f;
    float energy = 0.0f;
    // Fields brought back into 0..100 after every update, by name.
    std::vector<std::string> stats{"hunger", "health", "happy", "energy"};
    engine::Ref<engine::Text> panelLvl;
    engine::Ref<engine::Image> fillLvlImage;
    engine::Ref<engine::Text> coinsForAdd;
    // The level panel's numbers: the experience gathered towards the next level, and its coins.
    engine::Ref<engine::Text> experienceText;
    engine::Ref<engine::Text> nextLevelText;
    // What the last load's offline time did to the needs.
    Absence absence;

    // The most coins a payout brings the balance to: the largest a 32-bit float counts coin by
    // coin, so that every price still takes off exactly what it costs.
    static constexpr float kMaxMoney = 16'777'216.0f;
    static constexpr int kMaxLvl = std::numeric_limits<int>::max();
    // What the home scene's coin ad pays at `level`: the level times 250, counted wide enough.
    static std::int64_t CoinsForAd(int level);
    // `balance` with `coins` paid in, stopping at kMaxMoney; a balance already above it (from an
    // older or edited save) is never lowered by a payout.
    static float Earn(float balance, double coins);

    void UpdateStats(float hung, float heal, float happ, float energ, float exp);
    void LoadStats();
    void FirstPlay();
    void SaveStats();
    void OnLvlUp();
    void OpenPercentagePanel();
    // Everything home shows of the level, experience and the coin ad, shown again after they
    // changed from outside (a cloud record loaded or merged): the player sees it at once.
    void ShowProgress();

    void OnStart() override;
    void OnUpdate() override;
    // Leaving the home scene (or the app ending) saves what changed since the last 2-second save:
    // a purchase, a meal or a level-up bonus of the last moments is not lost on the way out.
    void OnRemove() override;
    void OnQuit() override;
    void OnBackground() override;

    // hunger, health, happy, energy as they stand.
    NeedValues Needs() const;

    // The number field of that name, or none; `stats` names fields through it.
    float* NumberField(const std::string& name);

private:
    void ShowCoinsForAdd();
    float Checked(const char* key, float value, float low, float high, bool quietAbove = false);

    // Set once this object has loaded from the save: a copy removed before it ever loaded (a
    // second Stats in a scene) has nothing of its own to write.
    bool loaded_ = false;
    // Keys whose stored value was out of range, reported once even though a launch loads twice.
    std::set<std::string> warned_;
    // The balance last written into moneyText, so an idle frame formats nothing.
    std::optional<float> shownMoney_;

    inline static const bool kResets = engine::StaticState::OnReset([] { money = 0.0f; });
};

}  // namespace pet
