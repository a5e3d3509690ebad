#pragma once

#include <functional>

namespace engine {

// Class-wide game state (registrations, the coin balance, countdowns) is real static state.
// Each owner registers how to reset it here, so every test and every fresh engine starts clean.
class StaticState {
public:
    // Returns true so it can initialise a static: `inline static bool reg = StaticState::OnReset(...)`.
    static bool OnReset(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine
