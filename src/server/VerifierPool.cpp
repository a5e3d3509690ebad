/*
 * Runs threads that claim proofs, replay them and report the verdicts until the pool is destroyed.
 * Threads share the stop flag and the wake counter under one mutex, which is not held during a
 * replay.
 */
#include "server/VerifierPool.h"

#include "cloud/Crypto.h"

#include <fmt/format.h>

namespace cloudserver {

VerifierPool::VerifierPool(cloud::RunProofs& proofs, ReplayRunner runner, int workers, std::chrono::milliseconds lease,
                           std::chrono::milliseconds pollInterval)
    : proofs_(proofs), runner_(std::move(runner)), lease_(lease), pollInterval_(pollInterval) {
    // Claims name their worker; a name unique to this process tells its claims from another
    // server's in the store.
    const std::string server = cloud::NewSessionToken().substr(0, 12);
    for (int i = 0; i < std::max(1, workers); ++i)
        threads_.emplace_back([this, name = fmt::format("{}/{}", server, i)] { Work(name); });
}

VerifierPool::~VerifierPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A replay under way is finished and reported before its thread ends.
    for (auto& t : threads_) t.join();
}

void VerifierPool::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
    }
    wake_.notify_one();
}

void VerifierPool::Work(const std::string& name) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            // Read before claiming: if seen is 4 and Wake makes it 5 during an empty claim, the
            // wait below returns at once and the wake is not lost.
            seen = wakes_;
        }
        if (auto claim = proofs_.Claim(name, lease_.count())) {
            proofs_.Finish(*claim, runner_.Replay(*claim));
            continue;  // there may be more
        }
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, pollInterval_, [&] { return stopping_ || wakes_ != seen; });
    }
}

}  // namespace cloudserver
