#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CloudDatabase;
}

namespace online {

// Every write of the player's cloud save goes through here, so that none is lost: writes are
// sent one at a time in the order made; one the service could not take for now (unreachable,
// busy, the session gone) stays first in line and is sent again a few seconds later; the line
// lives in the save store, so it also survives a restart. A later write of a path replaces an
// unsent earlier one and goes to the back of the line, so the cloud ends with the newest value.
// A write the service refuses for good (not allowed, not valid) is dropped with a warning.
//
// Several devices write one account. A write of a player's record is based on the revision of
// it this device last saw (its base, kept in the save too), and the service refuses it once
// another device moved the record on: the line then reads the cloud's record, rebuilds every
// unsent write of it on top (Merge) and lets the game take in what the other device did
// (Adopt), before sending again. A ranking entry is a best score: a write of it is kept only
// while it beats what the player is known to hold there.
class CloudWrites {
public:
    struct Entry {
        std::string uid;  // whose write it is: only sent while that user is signed in
        std::string path;
        nlohmann::json value;
    };

    // The record as this device last saw it in the cloud: its revision and its value.
    struct Base {
        std::int64_t revision = 0;
        nlohmann::json value;
    };
    // `local`: an unsent write's value at `path`; `base` and `cloud`: its record as last seen
    // (null when never seen) and as the cloud holds it now. Answers the value to send instead.
    using Merge = std::function<nlohmann::json(const std::string& path, const nlohmann::json& local,
                                               const nlohmann::json& base, const nlohmann::json& cloud)>;
    // The game's own state takes in the cloud's newer record (base as in Merge).
    using Adopt = std::function<void(const std::string& record, const nlohmann::json& base, const nlohmann::json& cloud)>;

    static constexpr float kRetrySeconds = 5.0f;

    // users/UID/NAME for a path in a player's record, none elsewhere.
    static std::optional<std::string> RecordOf(const std::string& path);
    // A ranking entry, which holds a best score.
    static bool IsBestScore(const std::string& path);
    // A run's proof waits in the line as "runs/UID/NONCE": one path a run, so no proof replaces
    // another, and each is posted to the server's runs rather than written to a path.
    static constexpr const char* kRunsLine = "runs/";
    static bool IsRunProof(const std::string& path);
    static std::string RunProofPath(const std::string& uid, std::uint64_t nonce);

    // Reads the line kept in the save store.
    void Load();
    // Where to send; none stops sending (the line stays).
    void Attach(engine::CloudDatabase* database) { database_ = database; }

    void Write(const std::string& uid, const std::string& path, nlohmann::json value);
    // Sends the next write of `uid` unless one is on its way or a retry is not due yet
    // (`now` in unscaled seconds).
    void Pump(const std::string& uid, float now);
    bool HasPending(const std::string& uid) const;
    // Runs `done` once no write of `uid` is waiting (at once when none is).
    void WhenDrained(const std::string& uid, std::function<void()> done);

    const std::vector<Entry>& Entries() const { return entries_; }

    void SetMerge(Merge merge, Adopt adopt) {
        merge_ = std::move(merge);
        adopt_ = std::move(adopt);
    }
    // A read of `path` answered `value` at the record's `revision`: what this device now knows
    // of the cloud. For a ranking entry, unsent scores that do not beat it are dropped.
    void Seen(const std::string& path, const nlohmann::json& value, std::optional<std::int64_t> revision);
    const Base* BaseOf(const std::string& record) const;

private:
    void Save() const;
    void SaveBases() const;
    void Answered(const std::string& uid, bool sent, bool retry, int code, const std::string& message);
    void Sent(std::optional<std::int64_t> revision);
    // The first entry was refused as based on an older record: reads the record and rebuilds on it.
    void Rebase(const std::string& uid);
    void RunDrained(const std::string& uid);
    void DropScoresNotAbove(const std::string& path, double held);

    engine::CloudDatabase* database_ = nullptr;
    std::vector<Entry> entries_;
    bool inFlight_ = false;
    float retryAt_ = 0.0f;
    float now_ = 0.0f;
    // An answer that comes after the owner is gone or the line was reloaded changes nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<std::pair<std::string, std::function<void()>>> drained_;
    std::map<std::string, Base> bases_;
    // Best scores the player is known to hold, by ranking path, this run.
    std::map<std::string, double> held_;
    Merge merge_;
    Adopt adopt_;
};

}  // namespace online
