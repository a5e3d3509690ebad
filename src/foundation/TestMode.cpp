/*
 * Grants 100000 coins through addCoins a moment after an enabled start.
 */
#include "foundation/TestMode.h"

namespace foundation {

void TestMode::OnStart() {
    if (isEnabled) CallLater([this] { GimmeMoney(); }, 3.0f);
}

void TestMode::GimmeMoney() {
    if (addCoins) addCoins(100000.0f);
}

}  // namespace foundation
