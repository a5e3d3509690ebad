#pragma once

#include "pet/NeedDecay.h"

#include <optional>

namespace engine {
class SaveStore;
}

namespace pet {

class CatalogueManager;
struct ItemDefinition;

// What the time away did to the needs, as Stats applied it at launch: the stored values, the
// values after the decay (brought into 0..100), and how long the game was closed. The welcome-back
// panel reads it rather than working anything out again, so it shows exactly what was applied.
struct Absence {
    // A player back within ten minutes (two points of decay at most) is told nothing.
    static constexpr float kTellAfterSeconds = 600.0f;

    float seconds = 0.0f;  // as Timer measured it; negative when the clock was set back
    bool sleeping = false;
    NeedValues before{};
    NeedValues after{};

    bool WorthTelling() const;
    // The need lowest after the decay, the first in the bars' order on a tie: the one to see to first.
    Need FirstCare() const;
    // The care item that raises `need` most among those the player holds, or, holding none, among
    // those the shop sells at `level` (an item is sold from the level of its ID, ad items aside).
    static const ItemDefinition* ItemFor(Need need, const CatalogueManager& catalogue, const engine::SaveStore& store,
                                         int level);
};

}  // namespace pet
