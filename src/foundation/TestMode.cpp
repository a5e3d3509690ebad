#include "foundation/TestMode.h"

#include "pet/Stats.h"

namespace foundation {

void TestMode::OnStart() {
    if (isEnabled) CallLater([this] { GimmeMoney(); }, 3.0f);
}

void TestMode::GimmeMoney() { pet::Stats::money += 100000.0f; }

}  // namespace foundation
