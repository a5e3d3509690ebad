#pragma once

#include "cloud/RunProofs.h"
#include "server/ReplayRunner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cloudserver {

// Workers that take pending proofs from the store, replay each and keep the verdict. Proofs
// posted to this server wake a worker at once; those of other servers on the same database, and
// claims left by a server that died, are found by looking again every `pollInterval`.
class VerifierPool {
public:
    VerifierPool(cloud::RunProofs& proofs, ReplayRunner runner, int workers, std::chrono::milliseconds lease,
                 std::chrono::milliseconds pollInterval = std::chrono::milliseconds(500));
    ~VerifierPool();  // stops the workers; a replay under way is finished first
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    void Wake();

private:
    void Work(const std::string& name);

    cloud::RunProofs& proofs_;
    ReplayRunner runner_;
    std::chrono::milliseconds lease_;
    std::chrono::milliseconds pollInterval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t wakes_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace cloudserver
