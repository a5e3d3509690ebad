#include "minigames/runs/ArcadeManager.h"

#include "minigames/runs/RunRecorder.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/runtime/BackKey.h"
#include "platform/storage/SaveStore.h"

using namespace engine;

namespace {

// Numbers alone, and the wheel's "o.o", read the same in every language.
void ShowPlain(const std::vector<Ref<Text>>& texts, std::size_t i, std::string value) {
    if (i < texts.size())
        if (Text* t = texts[i].Get()) t->SetPlain(std::move(value));
}

}  // namespace

void ArcadeManager::OnStart() {
    // The key handler holds a Ref, so a press after the manager is gone does nothing.
    Ref<ArcadeManager> self(this);
    Object().AddComponent<BackKey>()->onBack = [self] {
        if (ArcadeManager* m = self.Get()) m->Back();
    };
}

void ArcadeManager::StartGame() {
    for (const Ref<SceneObject>& o : objectsToHideOnstart)
        if (SceneObject* s = o.Get()) s->SetActive(false);
    // GameOver leaves the time scale at 0 and a restart may keep it there, so the start has to set
    // it back.
    Time::SetTimeScale(1.0f);
    gameStarted = true;
}

void ArcadeManager::UpdateFields() {
    ShowPlain(Score, 0, NumberFormat::Fixed(score, scoreDecimals_));
    ShowPlain(ClaimedCoins, 0, std::to_string(Coins));
}

void ArcadeManager::GameOver(RunEnd why) {
    // A run ends once, however many of its ends arrive together.
    if (over_) return;
    // No ranking takes the skate runner's runs, but its proof replays all the same.
    RunRecorder::End(higscoreBoardName, score, Coins);
    SaveStore& store = SaveStore::Current();
    summary.Ended(why, score, store.GetFloat(higscoreBoardName), scoreDecimals_, Coins);
    if (score > store.GetFloat(higscoreBoardName)) store.SetFloat(higscoreBoardName, score);
    if (SceneObject* board = Scoreboard.Get()) board->SetActive(true);
    ShowPlain(Score, 1, NumberFormat::Fixed(score, scoreDecimals_));
    ShowPlain(ClaimedCoins, 1, std::to_string(Coins));
    gameStarted = false;
    over_ = true;
    leaving_.RunEnded();
    Time::SetTimeScale(0.0f);
    AfterGameOver();
}

void ArcadeManager::JackPot() {
    if (SceneObject* panel = jackpotPanel.Get()) panel->SetActive(true);
    // The sum's result is unknown until the wheel stops: the coins before it there would read
    // "75 x 8 = 75" while it turns.
    if (Text* t = allCoins.Get()) t->SetPlain("?");
    if (Text* t = startCoins.Get()) t->SetPlain(std::to_string(Coins));
    if (Text* t = multiplyBy.Get()) t->SetPlain("o.o");
    StartRoutine(wheel_.Turn(Coins, multiplyBy, allCoins, summary));
}

void ArcadeManager::Exit() { leaving_.Exit(GetEngine(), Coins); }

void ArcadeManager::Restart() { leaving_.Restart(GetEngine(), Coins, RestartResumesTime()); }

void ArcadeManager::Back() {
    auto endRun = [this] { GameOver(RunEnd::Left); };
    leaving_.Back(GetEngine(), gameStarted, over_, endRun, Coins);
}
