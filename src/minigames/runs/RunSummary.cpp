/*
 * Writes the game-over panel's lines for why the run ended, the best score and the coins. Ended
 * fills all three; BestBeingChecked and CoinsToPay later rewrite one line each, and Drew sets the
 * separate draw. A line whose Ref is empty is skipped.
 */
#include "minigames/runs/RunSummary.h"

#include "platform/core/NumberFormat.h"

#include <algorithm>
#include <string>

using namespace engine;

// With no default in the switch, compilers can warn when a new RunEnd has no case; Unsaid falls
// through to the general title.
const char* RunSummary::ReasonKey(RunEnd why) {
    switch (why) {
        case RunEnd::TimeUp: return "minigames.gameover.timeup";
        case RunEnd::Fell: return "minigames.gameover.fell";
        case RunEnd::Crashed: return "minigames.gameover.crashed";
        case RunEnd::Soap: return "minigames.gameover.soap";
        case RunEnd::Left: return "minigames.gameover.left";
        case RunEnd::Unsaid: break;
    }
    return "minigames.gameover.title";
}

void RunSummary::BestBeingChecked(float score, int decimals) const {
    // Replaces the text Ended put on this line, so it has to come after Ended.
    if (Text* t = best.Get())
        t->SetKey(bestNumberOnly ? "minigames.gameover.best.checking" : "minigames.gameover.highscore.checking",
                  {NumberFormat::Fixed(score, decimals)});
}

void RunSummary::Ended(RunEnd why, float score, float bestBefore, int decimals, int coinsToPay) const {
    if (Text* t = reason.Get()) t->SetKey(ReasonKey(why));
    if (Text* t = best.Get()) {
        // The run's own score counts: a first run's best is that run, not the 0 from before it.
        const bool isNew = score > bestBefore;
        // A score of 12 after a best of 30 shows 30. Equalling 30 shows 30 too, unmarked, as isNew
        // needs a higher score.
        const std::string value = NumberFormat::Fixed(std::max(score, bestBefore), decimals);
        if (isNew) t->SetKey(bestNumberOnly ? "minigames.gameover.best.new" : "minigames.gameover.highscore.new", {value});
        else if (bestNumberOnly) t->SetPlain(value);
        else t->SetKey("minigames.gameover.highscore", {value});
    }
    CoinsToPay(coinsToPay);
}

void RunSummary::CoinsToPay(int coinsToPay) const {
    Text* t = coins.Get();
    if (!t) return;
    if (coinsNumberOnly) t->SetPlain(std::to_string(coinsToPay));
    else t->SetKey("minigames.gameover.coins", {std::to_string(coinsToPay)});
}

void RunSummary::Drew(int multiplier) const {
    if (Text* t = lineDraw.Get()) t->SetPlain(std::to_string(multiplier));
}
