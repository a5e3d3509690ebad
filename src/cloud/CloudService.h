#pragma once

#include "cloud/AccessRules.h"
#include "cloud/Error.h"
#include "cloud/Store.h"
#include "cloud/Tree.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace cloud {

struct ServiceOptions {
    // Milliseconds since the epoch; tests set it to walk through expiries and lockouts.
    std::function<std::int64_t()> nowMs;
    std::int64_t sessionLifetimeMs = 30LL * 24 * 3600 * 1000;
    int failedSignInLimit = 5;
    std::int64_t failedSignInWindowMs = 15LL * 60 * 1000;
    std::int64_t lockoutMs = 15LL * 60 * 1000;
    // One write of a signed-in player stores at most this many values.
    std::size_t maxLeavesPerUserWrite = 2000;
    // Each password hash takes 64 MiB for its ~90 ms; a rush of sign-ins queues here instead of
    // taking the machine's memory.
    int maxConcurrentPasswordHashes = 8;
    // The Argon2id check of a password against its stored hash; tests wrap it to count how many
    // checks the sign-ins paid for. Empty: the real one.
    std::function<bool(const std::string& hash, std::string_view password)> verifyPassword;
    // turtle-cloud: Verifier, so a ranking entry comes only from a replayed run (RunProofs).
    ScoreWriter scoreWriter = ScoreWriter::Player;
};

struct UserInfo {
    std::string uid;
    std::string email;
    std::string displayName;
};

// A value with the revision of the record it lies in (see Revision.h); none outside records.
struct Versioned {
    nlohmann::json value;
    std::optional<std::int64_t> revision;
};

struct Session {
    UserInfo user;
    std::string token;  // handed to the client once; only its hash is kept
    std::int64_t expiresAtMs = 0;
};

// Accounts, sessions, the tree and its access rules, over any Store. It keeps nothing in memory
// between calls that another instance on the same database would need, so any number of them
// can serve one database. Every method is safe to call from many threads at once and answers
// with a code and a message instead of throwing.
class CloudService {
public:
    explicit CloudService(std::unique_ptr<Store> store, ServiceOptions options = {});
    ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    Result<Session> SignUp(std::string_view email, std::string_view password);
    Result<Session> SignIn(std::string_view email, std::string_view password);
    Result<Nothing> SignOut(std::string_view token);
    // An empty token is a signed-out caller; an unknown or expired one is refused.
    Result<Caller> Authenticate(std::string_view token);
    Result<UserInfo> GetUser(const Caller& caller);
    Result<UserInfo> SetDisplayName(const Caller& caller, std::string_view displayName);

    Result<nlohmann::json> Get(const Caller& caller, std::string_view path);
    Result<Nothing> Set(const Caller& caller, std::string_view path, const nlohmann::json& value);
    Result<Versioned> GetVersioned(const Caller& caller, std::string_view path);
    // A write that lands only while the record it lies in is still at `ifRevision` (none: at
    // whatever revision), refused with Conflict otherwise; so is a score below the entry's.
    // Answers the record's new revision, none outside records.
    Result<std::optional<std::int64_t>> SetIfRevision(const Caller& caller, std::string_view path, const nlohmann::json& value,
                                                      std::optional<std::int64_t> ifRevision);
    Result<Children> LastChildrenByValue(const Caller& caller, std::string_view path, int limitToLast);

    Store& GetStore() { return *store_; }
    std::int64_t Now() const;

private:
    template <class T, class F>
    Result<T> Run(const char* what, TxMode mode, const std::string& lockKey, F&& body);
    Result<Session> OpenSession(const UserInfo& user);

    // A sign-in's account, with this attempt already counted against the account's pause.
    struct SignInAttempt {
        UserInfo user;
        std::string passwordHash;
    };
    Result<SignInAttempt> ReserveSignIn(const std::string& emailKey);
    Result<Nothing> CountFailedSignIn(const std::string& emailKey, const std::string& uid);
    // The password checked against `hash`, or against a hash of no one's password when there is
    // no account, so that an unknown address costs what a wrong password does.
    bool CheckPassword(const std::string* hash, std::string_view password);
    const std::string& DummyHash();

    std::unique_ptr<Store> store_;
    ServiceOptions options_;
    std::unique_ptr<std::counting_semaphore<1024>> hashSlots_;
    std::once_flag dummyHashMade_;
    std::string dummyHash_;
};

bool IsValidEmail(std::string_view email);

}  // namespace cloud
