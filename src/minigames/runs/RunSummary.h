#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Why a run ended, as its game-over panel tells the player.
enum class RunEnd {
    Unsaid,   // the minigame did not say: the panel reads "Game over"
    TimeUp,   // the clock or the bar ran out
    Fell,     // into the water, the lava, off the road
    Crashed,  // into a wall, a tile, a snail
    Soap,     // the food catch's soap was caught
    Left,     // the player pressed back
};

// The game-over panel's own lines, one story in every minigame: why the run ended, the best score
// counting this run (marked when this run set it), and the coins the player is about to be paid,
// kept true through the jackpot. The score line is the run manager's own.
class RunSummary {
public:
    // --- scene data
    engine::Ref<engine::Text> reason;
    engine::Ref<engine::Text> best;
    engine::Ref<engine::Text> coins;
    // The jackpot line's draw, where the panel shows the wheel's draw twice (a big window and the
    // sum under it); empty where the sum's own draw is the wheel.
    engine::Ref<engine::Text> lineDraw;
    // Beside a label or an icon that names them, the best and the coins show as numbers alone.
    bool bestNumberOnly = false;
    bool coinsNumberOnly = false;

    // At game over. `bestBefore` is the best score kept before this run.
    void Ended(RunEnd why, float score, float bestBefore, int decimals, int coinsToPay) const;
    // The run's new best went to the server, which replays the run before the ranking shows it.
    void BestBeingChecked(float score, int decimals) const;
    // The coins to be paid changed: the jackpot's result.
    void CoinsToPay(int coinsToPay) const;
    // One draw of the jackpot's wheel.
    void Drew(int multiplier) const;

    static const char* ReasonKey(RunEnd why);
};
