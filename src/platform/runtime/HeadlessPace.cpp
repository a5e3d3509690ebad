#include "platform/runtime/HeadlessPace.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <thread>

namespace engine {

void HeadlessPace::BeforeFrame(const Stop& stop) {
    if (owed_() == 0) {
        waitedOut_ = false;
        return;
    }
    if (waitedOut_) return;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + bound_;
    // A local server answers within a millisecond or so: a short sleep between looks costs the
    // run next to nothing and the machine little while it waits.
    while (owed_() > 0) {
        if (stop && stop()) return;
        if (Clock::now() >= until) {
            waitedOut_ = true;
            ++gaveUp_;
            LogWarning(
                fmt::format("Headless: the services have not answered in {:g} s; the game's clock runs on without "
                            "waiting for them",
                            std::chrono::duration<double>(bound_).count()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace engine
