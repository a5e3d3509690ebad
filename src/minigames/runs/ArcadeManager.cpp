#include "minigames/runs/ArcadeManager.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/runtime/BackKey.h"
#include "platform/storage/SaveStore.h"

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

// Numbers alone, and the wheel's "o.o", read the same in every language.
void ShowPlain(const std::vector<Ref<Text>>& texts, std::size_t i, std::string value) {
    if (i < texts.size())
        if (Text* t = texts[i].Get()) t->SetPlain(std::move(value));
}

constexpr Color kJackpotYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

}  // namespace

void ArcadeManager::OnStart() {
    Ref<ArcadeManager> self(this);
    Object().AddComponent<BackKey>()->onBack = [self] {
        if (ArcadeManager* m = self.Get()) m->Back();
    };
}

void ArcadeManager::StartGame() {
    for (const Ref<SceneObject>& o : objectsToHideOnstart)
        if (SceneObject* s = o.Get()) s->SetActive(false);
    Time::SetTimeScale(1.0f);
    gameStarted = true;
}

void ArcadeManager::UpdateFields() {
    ShowPlain(Score, 0, NumberFormat::Fixed(score, scoreDecimals_));
    ShowPlain(ClaimedCoins, 0, std::to_string(Coins));
}

void ArcadeManager::GameOver() {
    // A run ends once, however many of its ends arrive together.
    if (over_) return;
    SaveStore& store = SaveStore::Current();
    if (score > store.GetFloat(higscoreBoardName)) store.SetFloat(higscoreBoardName, score);
    if (SceneObject* board = Scoreboard.Get()) board->SetActive(true);
    ShowPlain(Score, 1, NumberFormat::Fixed(score, scoreDecimals_));
    ShowPlain(ClaimedCoins, 1, std::to_string(Coins));
    gameStarted = false;
    over_ = true;
    Time::SetTimeScale(0.0f);
    AfterGameOver();
}

void ArcadeManager::JackPot() {
    if (SceneObject* panel = jackpotPanel.Get()) panel->SetActive(true);
    if (Text* t = allCoins.Get()) t->SetPlain(std::to_string(Coins));
    if (Text* t = startCoins.Get()) t->SetPlain(std::to_string(Coins));
    if (Text* t = multiplyBy.Get()) t->SetPlain("o.o");
    StartRoutine(GetMultiplayer());
}

Routine ArcadeManager::GetMultiplayer() {
    float wait = 0.01f;
    int multip = 0;
    while (true) {
        wait = wait + wait / 5.0f;
        multip = Random::Range(2, 10);
        wait_ = wait;
        multip_ = multip;
        if (Text* t = multiplyBy.Get()) t->SetPlain(std::to_string(multip));
        // Real seconds: game over has stopped game time, and the wheel still has to stop.
        co_await WaitUnscaled(wait);
        if (wait >= 1.0f) break;
    }
    FinishJackPot(multip);
}

void ArcadeManager::FinishJackPot(int multip) {
    Coins = Coins * multip;
    if (Text* t = allCoins.Get()) {
        t->SetPlain(std::to_string(Coins));
        t->color = kJackpotYellow;
    }
}

// The coins and the happiness are one pay, kept together or not at all.
void ArcadeManager::PayOut() {
    SaveStore& store = SaveStore::Current();
    SaveStore::Transaction pay(store);
    store.SetFloat(keys::kMoney, store.GetFloat(keys::kMoney) + static_cast<float>(Coins));
    store.SetFloat(keys::kHappy, store.GetFloat(keys::kHappy) + 10.0f);
    if (!pay.Commit()) LogWarning("The run's " + std::to_string(Coins) + " coins could not be saved");
}

void ArcadeManager::Exit() {
    if (leaving_) return;
    leaving_ = true;
    PayOut();
    GetEngine().LoadScene(0);
    Time::SetTimeScale(1.0f);
}

void ArcadeManager::Restart() {
    if (leaving_) return;
    leaving_ = true;
    if (RestartResumesTime()) Time::SetTimeScale(1.0f);
    PayOut();
    GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

void ArcadeManager::Back() {
    if (gameStarted) {
        GameOver();
    } else if (over_) {
        Exit();
    } else if (!leaving_) {
        leaving_ = true;
        GetEngine().LoadScene(0);
        Time::SetTimeScale(1.0f);
    }
}
