#include "minigames/runs/JackpotWheel.h"

#include "minigames/runs/RunSummary.h"
#include "platform/core/Color.h"
#include "platform/core/Random.h"

#include <string>

using namespace engine;

namespace {

constexpr Color kJackpotYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

}  // namespace

// Each turn keeps its own pause and draw: a second start while one turns must neither speed the
// first one up nor hand it the other's multiplier.
Routine JackpotWheel::Turn(int& coins, Ref<Text> draw, Ref<Text> after, const RunSummary& summary,
                           std::function<void()> atEndOfFrame) {
    if (atEndOfFrame) {
        co_await EndOfFrame();
        atEndOfFrame();
    }
    float wait = 0.01f;
    int multip = 0;
    while (true) {
        wait = wait + wait / 5.0f;
        multip = Random::Range(2, 10);
        wait_ = wait;
        multip_ = multip;
        if (Text* t = draw.Get()) t->SetPlain(std::to_string(multip));
        summary.Drew(multip);
        // Real seconds: the wheel has to stop even where game over has stopped game time.
        co_await WaitUnscaled(wait);
        if (wait >= 1.0f) break;
    }
    coins = coins * multip;
    if (Text* t = after.Get()) {
        t->SetPlain(std::to_string(coins));
        t->color = kJackpotYellow;
    }
    summary.CoinsToPay(coins);
}
