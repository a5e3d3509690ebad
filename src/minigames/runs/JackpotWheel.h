#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

#include <functional>

class RunSummary;

// The jackpot: a wheel of multipliers from 2 to 9 that slows down until it stops, and the run's
// coins times the draw it stopped on. The run manager that owns the coins and the wheel starts
// its turns, so a turn never outlives either.
class JackpotWheel {
public:
    // One turn. Each draw shows on `draw`; once the wheel stops, `coins` is multiplied by the last
    // draw and shows on `after` in the game's coin yellow. When `atEndOfFrame` is given, the turn
    // waits for the end of the frame it was started in and runs it before the first draw. The
    // panel's `summary` hears of every draw and of the coins the stopped wheel leaves to be paid.
    engine::Routine Turn(int& coins, engine::Ref<engine::Text> draw, engine::Ref<engine::Text> after,
                         const RunSummary& summary, std::function<void()> atEndOfFrame = nullptr);

    // The latest draw and the pause after it, of whichever turn drew last.
    int Multiplier() const { return multip_; }
    float Wait() const { return wait_; }

private:
    float wait_ = 0.0f;
    int multip_ = 0;
};
