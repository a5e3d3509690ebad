#include "minigames/runs/MinigamesManager.h"

#include "minigames/runs/RunRecorder.h"

#include "foundation/SceneAds.h"
#include "foundation/Utilities.h"
#include "pet/Account.h"
#include "pet/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/runtime/BackKey.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <string_view>

using namespace engine;

namespace {

// An index past the end gives null, which the Show helpers accept, so a scene may wire fewer
// labels.
Text* At(const std::vector<Ref<Text>>& texts, std::size_t i) { return i < texts.size() ? texts[i].Get() : nullptr; }

// Numbers alone, and the wheel's "o.o", read the same in every language.
void ShowPlain(Text* t, std::string value) {
    if (t) t->SetPlain(std::move(value));
}

void ShowKey(Text* t, const char* key, std::string value) {
    if (t) t->SetKey(key, {std::move(value)});
}

constexpr Color kOwnEntryColor{0.10f, 0.45f, 0.85f, 1.0f};

}  // namespace

void MinigamesManager::OnStart() {
    Screen::SetTargetFrameRate(60);
    Ref<MinigamesManager> self(this);
    Object().AddComponent<BackKey>()->onBack = [self] {
        if (MinigamesManager* m = self.Get()) m->Back();
    };
    score = 0.0f;
    money = 0;
    SaveStore& store = SaveStore::Current();
    if (store.HasKey(gameName))
        ShowKey(highscore.Get(), "minigames.gameover.highscore", NumberFormat::Fixed(store.GetFloat(gameName), 0));
    if (pet::Account::IsSignedIn()) {
        GetLastScore();
        return;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(2, globalRankingButton.size()); ++i) {
        Button* b = globalRankingButton[i].Get();
        if (!b) continue;
        b->interactable = false;
        if (Text* label = b->Object().GetComponentInChildren<Text>(true)) label->SetKey("minigames.ranking.login");
    }
}

void MinigamesManager::GetLastScore() {
    Ref<MinigamesManager> self(this);
    pet::Account::Current()->ReadEntry(gameName, [self](const std::string* entry) {
        if (MinigamesManager* m = self.Get()) m->ReceiveLastScore(entry);
    });
}

void MinigamesManager::ReceiveLastScore(const std::string* entry) {
    if (!entry) return;
    // A missing or unparsable entry leaves `lastScore_` alone, so GameOver compares with the value
    // it already had.
    if (auto v = NumberFormat::ParseFloat(*entry)) lastScore_ = *v;
}

void MinigamesManager::StartGame() {
    gameStarted = true;
    Time::SetTimeScale(1.0f);
}

void MinigamesManager::UpdateFields() {
    ShowPlain(At(scoreText, 0), NumberFormat::Fixed(score, 0));
    ShowPlain(At(moneyText, 0), std::to_string(money));
}

void MinigamesManager::GameOver(RunEnd why) {
    // A run ends once, however many of its ends arrive together (two hits in one step, a hit and
    // the time running out): a second end would post the score and show an interstitial again.
    if (over_) return;
    ShowKey(At(scoreText, 1), "minigames.gameover.score", NumberFormat::Fixed(score, 0));
    gameStarted = false;
    over_ = true;
    leaving_.RunEnded();
    if (SceneObject* t = turtle.Get(); t && !t->IsRemoved()) GetEngine().Destroy(t);
    SaveStore& store = SaveStore::Current();
    // The panel tells the best counting this run, so it is read before this run is kept.
    summary.Ended(why, score, store.GetFloat(gameName), 0, money);
    if (SceneObject* panel = gameOverPanel.Get()) panel->SetActive(true);
    // The log says when a run ended by itself, before any back key: a player's report, or a test
    // on a slow machine, can tell a fall from a run that was stopped.
    Log("Run over: " + gameName + ", score " + NumberFormat::Fixed(score, 0));
    const std::optional<RunProof> proof = RunRecorder::End(gameName, score, money);
    if (score > store.GetFloat(gameName)) store.SetFloat(gameName, score);
    // Before the board entry has been read lastScore is 0, so a first run's score still goes up.
    // The score enters the board only once the server has replayed the run that made it.
    if (pet::Account::IsSignedIn() && score > lastScore_) {
        pet::Account::Current()->SendRunResult({gameName, score, proof ? proof->ToJson() : std::string()});
        if (proof) summary.BestBeingChecked(score, 0);
    }
    ShowInterstitialWhenDue();
}

// No interstitial in the first minutes of play, none within minutes of the last one (the ads
// keep the count), and none for a run the back key ended.
void MinigamesManager::ShowInterstitialWhenDue() {
    if (pet::Timer::timeToInterestialAd > 0.0f || endedByBack_) return;
    if (foundation::SceneAds* ads = foundation::SceneAds::Instance()) ads->ShowInterestial();
}

void MinigamesManager::JackPot() {
    StartRoutine(wheel_.Turn(money, multiplyText, At(moneyText, 2), summary, [this] {
        if (SceneObject* panel = jackpotPanel.Get()) panel->SetActive(true);
        ShowPlain(At(moneyText, 1), std::to_string(money));
        ShowPlain(multiplyText.Get(), "o.o");
        ShowPlain(summary.lineDraw.Get(), "o.o");
    }));
}

void MinigamesManager::LoadGlobalRanking() {
    foundation::Utilities::DestroyChildrens(gridTransform.Get());
    if (!pet::Account::IsSignedIn()) return;
    Ref<MinigamesManager> self(this);
    pet::Account::Current()->ReadTopTen(gameName, [self](const pet::Account::Rows& rows) {
        if (MinigamesManager* m = self.Get()) m->ShowRanking(rows);
    });
}

void MinigamesManager::ShowRanking(const std::vector<std::pair<std::string, double>>& ascending) {
    std::string text;
    for (const auto& [name, value] : ascending) {
        text += name + ": " + NumberFormat::TwoDigits(value) + "|";
        Log(text);
    }
    std::vector<std::string> pieces = foundation::Utilities::Split(text, '|');
    std::reverse(pieces.begin(), pieces.end());
    SceneObject* grid = gridTransform.Get();
    if (!grid || !listTemplate) return;
    const pet::Account* account = pet::Account::Current();
    const std::string own = account ? account->Nickname() + ": " : std::string();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        SceneObject& row = GetEngine().Spawn(listTemplate, {.parent = grid});
        Text* t = row.GetComponentInChildren<Text>(true);
        if (!t) continue;
        t->SetPlain(pieces[i]);
        if (own.size() > 2 && pieces[i].starts_with(own)) {
            t->SetKey("minigames.ranking.own", {pieces[i]});
            t->color = kOwnEntryColor;
        }
    }
}

void MinigamesManager::Exit() { leaving_.Exit(GetEngine(), money); }

void MinigamesManager::Restart() { leaving_.Restart(GetEngine(), money, /*resumeTime=*/false); }

void MinigamesManager::Back() {
    // A player who pressed back wants out, not an ad.
    auto endRun = [this] {
        endedByBack_ = true;
        GameOver(RunEnd::Left);
    };
    leaving_.Back(GetEngine(), gameStarted, over_, endRun, money);
}
