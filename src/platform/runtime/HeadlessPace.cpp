#include "platform/runtime/HeadlessPace.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <thread>

namespace engine {

void HeadlessPace::BeforeFrame(const Stop& stop) {
    if (spent_ || owed_() == 0) return;
    const auto start = now_();
    // A local server answers within a millisecond or so: a short sleep between looks costs the
    // run next to nothing and the machine little while it waits.
    while (owed_() > 0) {
        if (stop && stop()) break;
        if (now_() - start >= left_) {
            spent_ = true;
            LogWarning(
                fmt::format("Headless: the services have kept the game's clock waiting {:g} s in all; it runs on "
                            "without waiting for them",
                            std::chrono::duration<double>(budget_).count()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    left_ -= now_() - start;
}

}  // namespace engine
