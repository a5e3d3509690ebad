/*
 * Runs player accounts, sessions and the shared tree on top of a Store. Calls check their input
 * and the caller's rights first, and then do their database work in short transactions through
 * Run, which retries and turns faults into errors. A sign-in goes through ReserveSignIn,
 * CheckPassword, then CountFailedSignIn or a cleared count, and ends in OpenSession. Display names
 * and "nicknames" entries share one table of claims: Claim comes before the name is written and
 * ReleaseStaleClaims after it. Password hashing stays outside transactions and is limited by
 * HashSlot.
 */
#include "cloud/CloudService.h"

#include "cloud/Crypto.h"
#include "cloud/Log.h"
#include "cloud/NameFolding.h"
#include "cloud/Revision.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace cloud {
namespace {

using nlohmann::json;

constexpr int kMaxAttempts = 4;
// This limit is in bytes and bounds what is handed to the hash; the minimum below it is in
// characters.
constexpr std::size_t kMaxPasswordBytes = 1024;
constexpr std::size_t kMinPasswordLength = 6;
constexpr int kMaxLimit = 1000;

// The form under which an address is stored for comparison, so that spellings differing in case
// find one account. Only A to Z are lowered; bytes of other letters stay as they are. SignUp and
// SignIn must both use it, for lookups and for lock keys.
std::string EmailKey(std::string_view email) {
    std::string key(email);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Holds one of the limited places for password hashing for as long as it lives. The constructor
// waits while none is free, and the destructor gives the place back even when hashing throws. It
// cannot be copied, as a copy would release the same place twice.
class HashSlot {
public:
    explicit HashSlot(std::counting_semaphore<1024>& slots) : slots_(slots) { slots_.acquire(); }
    ~HashSlot() { slots_.release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;

private:
    std::counting_semaphore<1024>& slots_;
};

bool IsDomainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsLocalChar(char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would count as a control character
    // below. Made unsigned, it passes as part of a UTF-8 letter.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
    return std::string_view("()<>[]\\,;:\"@").find(c) == std::string_view::npos;
}

}  // namespace

bool IsValidEmail(std::string_view email) {
    if (email.size() > 254 || !Utf8Length(email)) return false;
    const auto at = email.find('@');
    // Exactly one @ is accepted: the second search starts just after the first hit and must find
    // nothing.
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = email.substr(0, at);
    const std::string_view domain = email.substr(at + 1);
    // The shortest domain with a dot inside has three characters, like a.b. Since the size is
    // known to be at least 3 here, front() and back() below have something to read.
    if (local.empty() || local.size() > 64 || domain.size() < 3) return false;
    for (char c : local)
        if (!IsLocalChar(c)) return false;
    for (char c : domain)
        if (!IsDomainChar(c)) return false;
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.' ||
        domain.front() == '-' || domain.find("..") != std::string_view::npos || local.front() == '.' ||
        local.back() == '.' || local.find("..") != std::string_view::npos)
        return false;
    return true;
}

// Members are set up in the order of their declaration, so options_ has to be declared ahead of
// hashSlots_, which takes its count from it. The clamp keeps that count from 1, since with 0 the
// first hash would wait forever, to 1024, the most this semaphore type is declared for.
CloudService::CloudService(std::unique_ptr<Store> store, ServiceOptions options)
    : store_(std::move(store)),
      options_(std::move(options)),
      hashSlots_(std::make_unique<std::counting_semaphore<1024>>(std::clamp(options_.maxConcurrentPasswordHashes, 1, 1024))) {
    InitCrypto();
    if (!options_.verifyPassword) options_.verifyPassword = VerifyPassword;
}

CloudService::~CloudService() = default;

std::int64_t CloudService::Now() const {
    // A clock given in the options replaces the system's, and must also count in milliseconds, as
    // expiry times, windows and lockouts are computed from it.
    if (options_.nowMs) return options_.nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Runs `body` in one transaction, again when the store reports a transient failure, and turns
// any fault into an Internal refusal. The log line names the operation only: bodies may hold
// passwords and tokens.
template <class T, class F>
Result<T> CloudService::Run(const char* what, TxMode mode, const std::string& lockKey, F&& body) {
    // A body can run up to kMaxAttempts times, so it must be fit to run again: it should work from
    // values made outside and leave effects other than the transaction's out, or make them
    // harmless to repeat. A refusal returned by the body is an answer, not a fault, and is not
    // retried.
    for (int attempt = 1;; ++attempt) {
        try {
            if (mode == TxMode::Write) {
                // Result has to be carried out of the callback, which can only tell the store yes
                // or no. An optional lets each run of the body replace the result of the one
                // before.
                std::optional<Result<T>> r;
                store_->Write(lockKey, [&](Transaction& tx) {
                    r.emplace(body(tx));
                    return r->ok();
                });
                return std::move(*r);
            }
            auto tx = store_->Begin(mode, lockKey);
            Result<T> r = body(*tx);
            // A refused body leaves without a commit.
            if (r.ok()) tx->Commit();
            return r;
        } catch (const RetryableError& e) {
            // The fourth transient failure ends the loop, as 4 >= 4; the first three fall through
            // to the next attempt at once.
            if (attempt >= kMaxAttempts) {
                cloud::Log(cloud::LogLevel::Error, fmt::format("cloud: {} gave up after {} attempts: {}", what, attempt, e.what()));
                return Error{ErrorCode::Unavailable, "the database is busy, try again"};
            }
        } catch (const std::exception& e) {
            cloud::Log(cloud::LogLevel::Error, fmt::format("cloud: {} failed: {}", what, e.what()));
            return Error{ErrorCode::Internal, "internal error"};
        }
    }
}

// The session's token exists in plain form only in the returned value, while the table gets its
// hash, so a lost token cannot be read back. The user's expired sessions are cleared in the same
// transaction, which keeps old rows from piling up for someone who signs in often.
Result<Session> CloudService::OpenSession(const UserInfo& user) {
    Session session{user, NewSessionToken(), Now() + options_.sessionLifetimeMs};
    const std::string hash = HashSessionToken(session.token);
    auto r = Run<Nothing>("open session", TxMode::Write, "account/" + user.uid, [&](Transaction& tx) -> Result<Nothing> {
        tx.Exec("DELETE FROM sessions WHERE uid = ? AND expires_at <= ?", {user.uid, Now()});
        tx.Exec("INSERT INTO sessions(token_hash, uid, expires_at) VALUES(?, ?, ?)", {hash, user.uid, session.expiresAtMs});
        return Nothing{};
    });
    if (!r.ok()) return r.error();
    return session;
}

Result<Session> CloudService::SignUp(std::string_view email, std::string_view password) {
    if (email.empty()) return Error{ErrorCode::MissingEmail, "an e-mail address is needed"};
    if (password.empty()) return Error{ErrorCode::MissingPassword, "a password is needed"};
    if (!IsValidEmail(email)) return Error{ErrorCode::InvalidEmail, "the e-mail address is malformed"};
    const auto length = Utf8Length(password);
    // The missing length is tested before it is read: Utf8Length gives none for text it cannot
    // count, and that is refused as weak.
    if (!length || *length < kMinPasswordLength) return Error{ErrorCode::WeakPassword, "the password needs at least 6 characters"};
    if (password.size() > kMaxPasswordBytes) return Error{ErrorCode::BadRequest, "the password is too long"};

    const std::string key = EmailKey(email);
    // A cheap look first, so a taken address costs no hashing.
    auto taken = Run<bool>("sign up", TxMode::Read, {}, [&](Transaction& tx) -> Result<bool> {
        return !tx.Query("SELECT 1 FROM accounts WHERE email_key = ?", {key}).empty();
    });
    if (!taken.ok()) return taken.error();
    if (taken.value()) return Error{ErrorCode::EmailAlreadyInUse, "the e-mail address is already in use"};

    std::string hash;
    try {
        // The slot lives in the try block, so it is given back before the account is written and
        // no hashing place is held while waiting for the database.
        HashSlot slot(*hashSlots_);
        hash = HashPassword(password);
    } catch (const std::exception& e) {
        cloud::Log(cloud::LogLevel::Error, fmt::format("cloud: sign up failed: {}", e.what()));
        return Error{ErrorCode::Internal, "internal error"};
    }
    UserInfo user{NewUserId(), std::string(email), {}};
    auto created = Run<Nothing>("sign up", TxMode::Write, "email/" + key, [&](Transaction& tx) -> Result<Nothing> {
        // The earlier look does not settle the matter, since another sign-up may have taken the
        // address during the hashing. The insert does: on a conflict it adds no row, n is 0 and
        // this caller is refused.
        const auto n = tx.Exec(
            "INSERT INTO accounts(uid, email_key, email, password_hash, display_name, created_at) VALUES(?, ?, ?, ?, NULL, ?) "
            "ON CONFLICT DO NOTHING",
            {user.uid, key, user.email, hash, Now()});
        if (n == 0) return Error{ErrorCode::EmailAlreadyInUse, "the e-mail address is already in use"};
        return Nothing{};
    });
    if (!created.ok()) return created.error();
    cloud::Log(cloud::LogLevel::Info, fmt::format("cloud: new account {}", user.uid));
    // The account is committed by now. If opening the session fails, the error is returned but the
    // account stays and can be signed in to.
    return OpenSession(user);
}

Result<Session> CloudService::SignIn(std::string_view email, std::string_view password) {
    if (email.empty()) return Error{ErrorCode::MissingEmail, "an e-mail address is needed"};
    if (password.empty()) return Error{ErrorCode::MissingPassword, "a password is needed"};
    if (!IsValidEmail(email)) return Error{ErrorCode::InvalidEmail, "the e-mail address is malformed"};
    // SignUp accepts no password this long, so it cannot be right. It is answered without a hash
    // and without counting an attempt.
    if (password.size() > kMaxPasswordBytes) return Error{ErrorCode::WrongPassword, "wrong password"};

    const std::string key = EmailKey(email);
    auto attempt = ReserveSignIn(key);
    if (!attempt.ok()) {
        // An unknown address still costs one password check, against the dummy hash, so its
        // refusal comes after similar work to a known one. The outcome is not used.
        if (attempt.code() == ErrorCode::UserNotFound) CheckPassword(nullptr, password);
        return attempt.error();
    }
    const SignInAttempt& account = attempt.value();
    if (!CheckPassword(&account.passwordHash, password)) {
        auto counted = CountFailedSignIn(key, account.user.uid);
        // A fault while recording the failure is reported in place of the wrong password.
        if (!counted.ok()) return counted.error();
        return Error{ErrorCode::WrongPassword, "wrong password"};
    }
    auto cleared = Run<Nothing>("sign in", TxMode::Write, "email/" + key, [&](Transaction& tx) -> Result<Nothing> {
        // Clears all the counted attempts of the account, the one just reserved included, so that
        // earlier mistakes do not add up across successful sign-ins.
        tx.Exec("DELETE FROM signin_failures WHERE uid = ?", {account.user.uid});
        return Nothing{};
    });
    if (!cleared.ok()) return cleared.error();
    return OpenSession(account.user);
}

// The attempt is counted before its password is checked, in the transaction that looks at the
// count: of many sign-ins at once, no more than the limit ever reach a password check. A right
// password then clears the count, a wrong one leaves the attempt counted as a failure.
Result<CloudService::SignInAttempt> CloudService::ReserveSignIn(const std::string& emailKey) {
    const std::int64_t now = Now();
    return Run<SignInAttempt>("sign in", TxMode::Write, "email/" + emailKey, [&](Transaction& tx) -> Result<SignInAttempt> {
        auto rows = tx.Query("SELECT uid, email, display_name, password_hash, locked_until FROM accounts WHERE email_key = ?",
                             {emailKey});
        if (rows.empty()) return Error{ErrorCode::UserNotFound, "no account with this e-mail address"};
        SignInAttempt attempt{{rows[0][0].Str(), rows[0][1].Str(), rows[0][2].Str()}, rows[0][3].Str()};
        const Error paused{ErrorCode::TooManyAttempts, "too many failed sign-ins for this account, try again later"};
        // The pause ends at the very millisecond of locked_until, because equal times pass.
        if (rows[0][4].Int() > now) return paused;
        const std::string& uid = attempt.user.uid;
        // Old attempts go before the count is taken. With a window of 1000 at time 5000, a row at
        // 4000 is removed and one at 4001 still counts.
        tx.Exec("DELETE FROM signin_failures WHERE uid = ? AND at <= ?", {uid, now - options_.failedSignInWindowMs});
        auto counted = tx.Query("SELECT COUNT(*) FROM signin_failures WHERE uid = ?", {uid});
        // With a limit of 5, an attempt that finds 4 rows becomes the fifth and goes on to the
        // password check; one that finds 5 is paused without adding a row, so being turned away
        // does not lengthen the wait.
        if (!counted.empty() && counted[0][0].Int() >= options_.failedSignInLimit) return paused;
        tx.Exec("INSERT INTO signin_failures(uid, at) VALUES(?, ?)", {uid, now});
        return attempt;
    });
}

// Adds no row, because ReserveSignIn has already counted this attempt. With a limit of 5 the fifth
// wrong password finds 5 rows, so the account is locked at once and not at the next try. The rows
// are then deleted, and counting starts from zero when the lock runs out.
Result<Nothing> CloudService::CountFailedSignIn(const std::string& emailKey, const std::string& uid) {
    const std::int64_t now = Now();
    return Run<Nothing>("sign in", TxMode::Write, "email/" + emailKey, [&](Transaction& tx) -> Result<Nothing> {
        auto rows = tx.Query("SELECT COUNT(*) FROM signin_failures WHERE uid = ? AND at > ?", {uid, now - options_.failedSignInWindowMs});
        if (!rows.empty() && rows[0][0].Int() >= options_.failedSignInLimit) {
            tx.Exec("UPDATE accounts SET locked_until = ? WHERE uid = ?", {now + options_.lockoutMs, uid});
            tx.Exec("DELETE FROM signin_failures WHERE uid = ?", {uid});
            cloud::Log(cloud::LogLevel::Warning,
                       fmt::format("cloud: sign-ins of account {} paused after {} failures", uid, options_.failedSignInLimit));
        }
        return Nothing{};
    });
}

// Takes a hashing slot for the whole check, including the making of the dummy hash at its first
// use. A null hash stands for an unknown account: the work is done, a fault in it is only logged,
// and the answer is false whatever the check said.
bool CloudService::CheckPassword(const std::string* hash, std::string_view password) {
    HashSlot slot(*hashSlots_);
    if (hash) return options_.verifyPassword(*hash, password);
    try {
        options_.verifyPassword(DummyHash(), password);
    } catch (const std::exception& e) {
        cloud::Log(cloud::LogLevel::Error, fmt::format("cloud: sign in failed: {}", e.what()));
    }
    return false;
}

// Made at the first unknown address rather than at start: the game's own service starts with
// every launch, and a hash costs 64 MiB and a tenth of a second.
const std::string& CloudService::DummyHash() {
    // call_once lets simultaneous first callers wait for one hash. If making it throws, the flag
    // stays unset and the next call tries again.
    std::call_once(dummyHashMade_, [this] { dummyHash_ = HashPassword(NewSessionToken()); });
    return dummyHash_;
}

Result<Nothing> CloudService::SignOut(std::string_view token) {
    if (!LooksLikeSessionToken(token)) return Error{ErrorCode::Unauthenticated, "not signed in"};
    const std::string hash = HashSessionToken(token);
    return Run<Nothing>("sign out", TxMode::Write, "session", [&](Transaction& tx) -> Result<Nothing> {
        // No row is needed for success: signing out a session that is already gone gives the same
        // answer, so a repeated request does no harm.
        tx.Exec("DELETE FROM sessions WHERE token_hash = ?", {hash});
        return Nothing{};
    });
}

// Tells who is behind a token. No token at all is a signed-out caller, not an error, while one
// that is malformed, unknown or expired is refused. The display name is read from the account each
// time, so a changed name counts from the next request without a new sign-in.
Result<Caller> CloudService::Authenticate(std::string_view token) {
    if (token.empty()) return Caller::SignedOut();
    if (!LooksLikeSessionToken(token)) return Error{ErrorCode::Unauthenticated, "the session is not valid, sign in again"};
    const std::string hash = HashSessionToken(token);
    const std::int64_t now = Now();
    // The read transaction can only note that the session is over. Its row is removed afterwards
    // in a write transaction of its own, whose result is ignored: if it fails, the expiry test
    // refuses the token again next time.
    bool expired = false;
    auto r = Run<Caller>("authenticate", TxMode::Read, {}, [&](Transaction& tx) -> Result<Caller> {
        auto rows = tx.Query(
            "SELECT s.uid, s.expires_at, a.display_name FROM sessions s JOIN accounts a ON a.uid = s.uid WHERE s.token_hash = ?",
            {hash});
        if (rows.empty()) return Error{ErrorCode::Unauthenticated, "the session is not valid, sign in again"};
        if (rows[0][1].Int() <= now) {
            expired = true;
            return Error{ErrorCode::Unauthenticated, "the session has expired, sign in again"};
        }
        return Caller::User(rows[0][0].Str(), rows[0][2].Str());
    });
    if (expired) {
        Run<Nothing>("authenticate", TxMode::Write, "session", [&](Transaction& tx) -> Result<Nothing> {
            tx.Exec("DELETE FROM sessions WHERE token_hash = ?", {hash});
            return Nothing{};
        });
    }
    return r;
}

Result<UserInfo> CloudService::GetUser(const Caller& caller) {
    if (!caller.IsUser()) return Error{ErrorCode::Unauthenticated, "not signed in"};
    return Run<UserInfo>("get user", TxMode::Read, {}, [&](Transaction& tx) -> Result<UserInfo> {
        auto rows = tx.Query("SELECT uid, email, display_name FROM accounts WHERE uid = ?", {caller.uid});
        // The caller was authenticated earlier, in another transaction, so the account may have
        // gone since.
        if (rows.empty()) return Error{ErrorCode::UserNotFound, "the account no longer exists"};
        return UserInfo{rows[0][0].Str(), rows[0][1].Str(), rows[0][2].Str()};
    });
}

namespace {

// The names `uid` holds, as typed: its display name and its "nicknames" entry ("" for none).
std::pair<std::string, std::string> HeldNames(Transaction& tx, const std::string& uid) {
    auto shown = tx.Query("SELECT display_name FROM accounts WHERE uid = ?", {uid});
    auto entry = tx.Query("SELECT str FROM nodes WHERE path = ? AND kind = 3", {"nicknames/" + uid});
    return {shown.empty() ? std::string() : shown[0][0].Str(), entry.empty() ? std::string() : entry[0][0].Str()};
}

// Every board's entry under `name`. Only the entries go: a board's own row may be in use by a
// write to another entry of it, which this transaction does not lock out.
void RemoveRankingEntries(Transaction& tx, const std::string& name) {
    for (const SqlRow& board : tx.Query("SELECT path FROM nodes WHERE parent = ? AND kind = 4", {std::string("scoreboards")})) {
        const std::string entry = board[0].Str() + "/" + name;
        tx.Exec("DELETE FROM nodes WHERE path = ?", {entry});
        // Takes what lies below the entry. '0' is the character right after '/', so for the name
        // Ann the range from "Ann/" to "Ann0" holds all paths that begin with "Ann/", and leaves
        // the neighbouring entries Ann0 and Anna alone.
        tx.Exec("DELETE FROM nodes WHERE path > ? AND path < ?", {entry + "/", entry + "0"});
    }
}

// A nickname belongs to one user at a time, whether as a display name or as the "nicknames"
// entry, and names are compared by their NicknameKey, so look-alike spellings are one name. The
// primary key settles a race: of two claims of one name, one insert finds the row.
// Ranking entries are keyed by the name alone, so a name taken up anew must not bring the entries
// a former holder left under it: they go in the transaction that hands the name over.
Result<Nothing> Claim(Transaction& tx, const std::string& uid, const std::string& name) {
    const std::string key = NicknameKey(name);
    // The insert's row count tells whether the claim is new. A user who only changes the spelling
    // within one key already has the row, so nothing is removed from the rankings.
    const bool anew = tx.Exec("INSERT INTO nickname_claims(nickname, uid) VALUES(?, ?) ON CONFLICT DO NOTHING", {key, uid}) > 0;
    auto rows = tx.Query("SELECT uid FROM nickname_claims WHERE nickname = ?", {key});
    // Reading the owner back treats a claim just made and one held before alike; the name is
    // refused only when the row belongs to someone else.
    if (rows.empty() || rows[0][0].Str() != uid) return Error{ErrorCode::NicknameTaken, "the nickname is already in use"};
    if (anew) {
        // Held already under a claim of an older form: the entries are this user's own.
        const auto [shown, entry] = HeldNames(tx, uid);
        if (name != shown && name != entry) RemoveRankingEntries(tx, name);
    }
    return Nothing{};
}

// Names the user holds neither as display name nor as nickname entry become free again.
void ReleaseStaleClaims(Transaction& tx, const std::string& uid) {
    // Works from the names as stored now, so it must follow the write of the new name. In a change
    // from Ann to Bob, calling it before the update would keep Ann's claim and drop the one just
    // made for Bob.
    const auto [shown, entry] = HeldNames(tx, uid);
    tx.Exec("DELETE FROM nickname_claims WHERE uid = ? AND nickname <> ? AND nickname <> ?",
            {uid, shown.empty() ? shown : NicknameKey(shown), entry.empty() ? entry : NicknameKey(entry)});
}

}  // namespace

Result<UserInfo> CloudService::SetDisplayName(const Caller& caller, std::string_view displayName) {
    if (!caller.IsUser()) return Error{ErrorCode::Unauthenticated, "not signed in"};
    if (!IsValidNickname(displayName))
        return Error{ErrorCode::InvalidDisplayName, "a display name is a text of 1 to 32 characters, without '/' or control characters"};
    const std::string name(displayName);
    // Claim, update and release share one transaction, so a refusal at any step, even the missing
    // account at the end, also undoes the claim.
    return Run<UserInfo>("set display name", TxMode::Write, "account/" + caller.uid, [&](Transaction& tx) -> Result<UserInfo> {
        auto claimed = Claim(tx, caller.uid, name);
        if (!claimed.ok()) return claimed.error();
        tx.Exec("UPDATE accounts SET display_name = ? WHERE uid = ?", {name, caller.uid});
        ReleaseStaleClaims(tx, caller.uid);
        auto rows = tx.Query("SELECT uid, email, display_name FROM accounts WHERE uid = ?", {caller.uid});
        if (rows.empty()) return Error{ErrorCode::UserNotFound, "the account no longer exists"};
        return UserInfo{rows[0][0].Str(), rows[0][1].Str(), rows[0][2].Str()};
    });
}

Result<json> CloudService::Get(const Caller& caller, std::string_view pathText) {
    auto read = GetVersioned(caller, pathText);
    if (!read.ok()) return read.error();
    return std::move(read).value().value;
}

Result<Versioned> CloudService::GetVersioned(const Caller& caller, std::string_view pathText) {
    auto path = ParsePath(pathText);
    if (!path.ok()) return path.error();
    auto allowed = CheckRead(caller, path.value());
    if (!allowed.ok()) return allowed.error();
    const auto record = revision::RecordOf(path.value());
    return Run<Versioned>("get", TxMode::Read, {}, [&](Transaction& tx) -> Result<Versioned> {
        // Value and revision are read in one transaction, so that they belong together. A path
        // outside any record carries no revision.
        Versioned read{tree::Get(tx, path.value()), std::nullopt};
        if (record) read.revision = revision::Current(tx, *record);
        return read;
    });
}

Result<Nothing> CloudService::Set(const Caller& caller, std::string_view pathText, const json& value) {
    auto written = SetIfRevision(caller, pathText, value, std::nullopt);
    if (!written.ok()) return written.error();
    return Nothing{};
}

Result<std::optional<std::int64_t>> CloudService::SetIfRevision(const Caller& caller, std::string_view pathText,
                                                                const json& value, std::optional<std::int64_t> ifRevision) {
    using Written = std::optional<std::int64_t>;
    auto path = ParsePath(pathText);
    if (!path.ok()) return path.error();
    auto rule = CheckWrite(caller, path.value(), value, options_.scoreWriter);
    if (!rule.ok()) return rule.error();
    auto leaves = tree::CheckValue(path.value(), value);
    if (!leaves.ok()) return leaves.error();
    // The operator may write larger values, such as a whole tree, at once; other callers are held
    // to the limit in the options.
    if (caller.kind != Caller::Kind::Operator && leaves.value() > options_.maxLeavesPerUserWrite)
        return Error{ErrorCode::PayloadTooLarge, "the value holds too many entries"};
    const auto record = revision::RecordOf(path.value());
    // A condition on a path without a revision could never be checked, so it is refused here and
    // not silently dropped.
    if (ifRevision && (!record || *ifRevision < 0))
        return Error{ErrorCode::BadRequest, "a revision applies only within a user's record, and is 0 or more"};
    // Done once and outside the transaction: it depends on the request alone, and a retry can use
    // the same rows.
    const tree::Rows rows = tree::Flatten(path.value(), value);
    return Run<Written>("set", TxMode::Write, tree::LockKey(path.value()), [&](Transaction& tx) -> Result<Written> {
        // Moved on first: a refusal below rolls the move back with the rest.
        const auto revision = revision::Advance(tx, path.value(), ifRevision);
        // The message reads *ifRevision, so this relies on Advance giving nothing only when a
        // revision was asked for.
        if (!revision)
            return Error{ErrorCode::Conflict, "the record has changed since revision " + std::to_string(*ifRevision)};
        // Several devices of one player may each hold an unsent score: a lower one arriving late
        // must not replace a best.
        if (rule.value().keepsBest && value.is_number()) {
            const json held = tree::Get(tx, path.value());
            if (held.is_number() && value.get<double>() < held.get<double>())
                return Error{ErrorCode::Conflict, "the entry holds a higher score"};
        }
        // Removing the nickname claims nothing, but the release below still runs, and frees the
        // name unless it is also the display name.
        if (rule.value().claimsNickname && value.is_string()) {
            auto claimed = Claim(tx, caller.uid, value.get<std::string>());
            if (!claimed.ok()) return claimed.error();
        }
        tree::Set(tx, path.value(), rows);
        // Comes after tree::Set because the release looks up the "nicknames" entry that was just
        // written.
        if (rule.value().claimsNickname) ReleaseStaleClaims(tx, caller.uid);
        return record ? revision : Written();
    });
}

Result<Children> CloudService::LastChildrenByValue(const Caller& caller, std::string_view pathText, int limitToLast) {
    auto path = ParsePath(pathText);
    if (!path.ok()) return path.error();
    // The limit is checked before the rights, so an out-of-range value gets BadRequest even on a
    // path the caller may not read.
    if (limitToLast < 1 || limitToLast > kMaxLimit) return Error{ErrorCode::BadRequest, "the limit must be from 1 to 1000"};
    auto allowed = CheckRead(caller, path.value());
    if (!allowed.ok()) return allowed.error();
    return Run<Children>("children by value", TxMode::Read, {}, [&](Transaction& tx) -> Result<Children> {
        return tree::LastChildrenByValue(tx, path.value(), limitToLast);
    });
}

}  // namespace cloud
