#pragma once

#include "cloud/CloudService.h"
#include "cloud/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloud {

// A proof a worker has taken to replay, until its lease runs out.
struct ProofClaim {
    std::int64_t id = 0;
    std::string uid;
    std::string board;
    double score = 0.0;
    std::int64_t coins = 0;
    std::string body;  // the proof exactly as it was posted
};

struct ProofStatus {
    std::string state;   // "pending", "verifying", "accepted" or "rejected"
    std::string reason;  // why it was rejected; empty otherwise
};

struct ReplayVerdict {
    bool accepted = false;
    std::string reason;
};

// The proofs of ranked runs in the store, from posting to the ranking. Everything lives in the
// database, so any number of servers share one queue: a proof is claimed in a transaction by one
// worker at a time, and a claim whose server died is taken again once its lease runs out.
class RunProofs {
public:
    // `gameVersion`: what the replaying program reports; a proof of another version is refused.
    RunProofs(CloudService& service, std::string gameVersion);

    // The proof's shape and the checks that need no replay (the poster's uid and nickname, the
    // seed bound to the poster, a nonce used once), then kept as pending. Answers its id. The same
    // body posted again (an answer lost on the way) answers the same id.
    Result<std::int64_t> Submit(const Caller& caller, std::string_view body);
    // The poster's own proofs only.
    Result<ProofStatus> Status(const Caller& caller, std::int64_t id);

    std::optional<ProofClaim> Claim(const std::string& worker, std::int64_t leaseMs);
    // Accepted: the score goes to scoreboards/<board>/<the player's nickname>, where a better
    // entry stays. Either way the verdict is kept with its reason, and logged.
    Result<Nothing> Finish(const ProofClaim& claim, const ReplayVerdict& verdict);

private:
    CloudService& service_;
    std::string gameVersion_;
};

}  // namespace cloud
