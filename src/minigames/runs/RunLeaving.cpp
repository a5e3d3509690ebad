#include "minigames/runs/RunLeaving.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"

#include <string>

using namespace engine;
namespace keys = foundation::SaveKeys;

void RunLeaving::Exit(Engine& engine, const std::function<void()>& pay) {
    if (leaving_) return;
    leaving_ = true;
    pay();
    engine.LoadScene(0);
    Time::SetTimeScale(1.0f);
}

void RunLeaving::Restart(Engine& engine, const std::function<void()>& pay, bool resumeTime) {
    if (leaving_) return;
    leaving_ = true;
    if (resumeTime) Time::SetTimeScale(1.0f);
    pay();
    engine.LoadScene(engine.ActiveSceneIndex());
}

void RunLeaving::Back(Engine& engine, bool started, bool over, const std::function<void()>& endRun,
                      const std::function<void()>& pay) {
    if (started) {
        endRun();
        // The player ended this run and knows it: the next press may leave at once.
        endedAt_ = -1.0;
    } else if (over && endedAt_ >= 0.0 && engine.UnscaledTime() - endedAt_ < kBackGuardSeconds) {
        return;
    } else {
        Exit(engine, over ? pay : [] {});
    }
}

void RunLeaving::RunEnded() { endedAt_ = Engine::Current().UnscaledTime(); }

bool RunLeaving::Pay(int coins) {
    SaveStore& store = SaveStore::Current();
    SaveStore::Transaction pay(store);
    store.SetFloat(keys::kMoney, store.GetFloat(keys::kMoney) + static_cast<float>(coins));
    store.SetFloat(keys::kHappy, store.GetFloat(keys::kHappy) + 10.0f);
    if (pay.Commit()) return true;
    LogWarning("The run's " + std::to_string(coins) + " coins could not be saved");
    return false;
}
