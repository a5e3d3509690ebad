/*
 * Leaves a run's scene by one of three ways, of which the first to set leaving_ wins. RunEnded
 * stamps real time, and Back compares against it to hold off a press that comes too soon. Pay adds
 * the coins and 10 happiness in one transaction before the scene loads.
 */
#include "minigames/runs/RunLeaving.h"

#include "foundation/SaveKeys.h"
#include "pet/Account.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"

#include <string>

using namespace engine;
namespace keys = foundation::SaveKeys;

void RunLeaving::Exit(Engine& engine, int coins) { GoHome(engine, coins); }

void RunLeaving::GoHome(Engine& engine, std::optional<int> coins) {
    if (leaving_) return;
    leaving_ = true;
    // No value means no pay at all, while a finished run with 0 coins still earns the happiness.
    if (coins) Pay(*coins);
    engine.LoadScene(0);
    Time::SetTimeScale(1.0f);
}

void RunLeaving::Restart(Engine& engine, int coins, bool resumeTime) {
    if (leaving_) return;
    leaving_ = true;
    if (resumeTime) Time::SetTimeScale(1.0f);
    Pay(coins);
    engine.LoadScene(engine.ActiveSceneIndex());
}

void RunLeaving::Back(Engine& engine, bool started, bool over, const std::function<void()>& endRun, int coins) {
    if (started) {
        // endRun reaches RunEnded, which stamps endedAt_, so the reset has to follow it.
        endRun();
        // The player ended this run and knows it: the next press may leave at once.
        endedAt_ = -1.0;
    } else if (over && endedAt_ >= 0.0 && engine.UnscaledTime() - endedAt_ < kBackGuardSeconds) {
        // A run that ended at 10.0 ignores a press at 10.5 and accepts one at 10.75.
        return;
    } else {
        GoHome(engine, over ? std::optional<int>(coins) : std::nullopt);
    }
}

void RunLeaving::RunEnded() { endedAt_ = Engine::Current().UnscaledTime(); }

void RunLeaving::Pay(int coins) const {
    SaveStore& store = SaveStore::Current();
    SaveStore::Transaction pay(store);
    store.SetFloat(keys::kMoney, store.GetFloat(keys::kMoney) + static_cast<float>(coins));
    store.SetFloat(keys::kHappy, store.GetFloat(keys::kHappy) + 10.0f);
    if (!pay.Commit()) {
        LogWarning("The run's " + std::to_string(coins) + " coins could not be saved");
        return;
    }
    if (tellsAccount_ && pet::Account::IsSignedIn()) pet::Account::Current()->WriteMoney(store.GetFloat(keys::kMoney));
}
