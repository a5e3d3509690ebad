/*
 * Carries the proof of a ranked run from posting to verdict. Submit checks what can be checked
 * without a replay and stores the body as pending, Claim leases the oldest open row to a worker,
 * and Finish puts an accepted score on its board before it records the verdict; Status reads the
 * row for its poster. The state of a run lives in its database row, not in this object. Direct
 * store calls go through Retrying, so their lambdas may run more than once and build their result
 * afresh each time.
 */
#include "cloud/RunProofs.h"

#include "cloud/Log.h"
#include "cloud/Path.h"
#include "cloud/RunSeed.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <optional>

namespace cloud {
namespace {

using nlohmann::json;

// Tries in all, the first included.
constexpr int kMaxAttempts = 4;
constexpr std::uint64_t kLargestExactNumber = 1ull << 53;

Error Malformed(const std::string& why) { return Error{ErrorCode::BadRequest, "malformed proof: " + why}; }

// A nonce as a JSON number below 2^53 (beyond it doubles lose digits) or as a decimal text.
std::optional<std::uint64_t> NonceOf(const json& v) {
    // The JSON parser stores whole numbers from 0 up as unsigned and negative ones as signed. So
    // 9007199254740991 passes here and 9007199254740992 does not, though the latter is accepted as
    // text. A number written as 5.0 is a floating one and falls through to the refusal below.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n < kLargestExactNumber) return n;
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= 0 && static_cast<std::uint64_t>(n) < kLargestExactNumber) return static_cast<std::uint64_t>(n);
        return std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    // The largest 64-bit value, 18446744073709551615, has 20 digits. A larger number of 20 digits
    // is caught by from_chars as out of range.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Parsing must use up the whole text, so "12a" is refused, as are signs and spaces. "007"
    // passes as 7.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The key is looked for first because operator[] on a const object must not be asked for a missing
// key.
bool IsText(const json& proof, const char* key) { return proof.contains(key) && proof[key].is_string(); }

// A value from 2^63 up to 2^64 - 1 turns negative as a signed 64-bit number and is refused, so
// what passes fits a BIGINT column.
bool IsCount(const json& proof, const char* key) {
    return proof.contains(key) && proof[key].is_number_integer() && proof[key].get<std::int64_t>() >= 0;
}

// A store call, again when the store reports a transient failure; any fault becomes Internal.
template <class T, class F>
Result<T> Retrying(const char* what, F&& call) {
    // Three transient failures lead to another round at once, without a pause; the fourth ends it.
    // An Error that `call` returns is an answer, not a failure, and is passed on without a retry.
    for (int attempt = 1;; ++attempt) {
        try {
            return call();
        } catch (const RetryableError& e) {
            if (attempt >= kMaxAttempts) {
                Log(LogLevel::Error, fmt::format("cloud: {} gave up after {} attempts: {}", what, attempt, e.what()));
                return Error{ErrorCode::Unavailable, "the database is busy, try again"};
            }
        } catch (const std::exception& e) {
            // The details go to the log; the caller gets only a general message.
            Log(LogLevel::Error, fmt::format("cloud: {} failed: {}", what, e.what()));
            return Error{ErrorCode::Internal, "internal error"};
        }
    }
}

}  // namespace

RunProofs::RunProofs(CloudService& service, std::string gameVersion) : service_(service), gameVersion_(std::move(gameVersion)) {}

// The checks run from shape to identity to storage. The later ones rely on the earlier: once a
// field's type is established, comparing and converting it cannot throw.
Result<std::int64_t> RunProofs::Submit(const Caller& caller, std::string_view body) {
    if (!caller.IsUser()) return Error{ErrorCode::Unauthenticated, "sign in to post a run"};
    // With exceptions turned off, broken JSON yields a discarded value, which the next line tests.
    const json proof = json::parse(body, nullptr, false);
    if (proof.is_discarded() || !proof.is_object()) return Malformed("not a JSON object");
    if (!proof.contains("format") || proof["format"] != 1) return Malformed("'format' must be 1");
    if (!IsText(proof, "game") || proof["game"] != "turtle-pet") return Malformed("'game' must be \"turtle-pet\"");
    for (const char* key : {"version", "kind", "uid", "nickname", "board", "seed", "input"})
        if (!IsText(proof, key)) return Malformed(fmt::format("'{}' must be text", key));
    if (proof["kind"] != "desktop" && proof["kind"] != "web") return Malformed("'kind' must be \"desktop\" or \"web\"");
    for (const char* key : {"scene", "frames", "coins"})
        if (!IsCount(proof, key)) return Malformed(fmt::format("'{}' must be a whole number, 0 or more", key));
    if (!proof.contains("outfit") || !proof["outfit"].is_object()) return Malformed("'outfit' must be an object");
    if (!proof.contains("score") || !proof["score"].is_number() || !std::isfinite(proof["score"].get<double>()) ||
        proof["score"].get<double>() < 0.0)
        return Malformed("'score' must be a finite number, 0 or more");
    const auto nonce = proof.contains("nonce") ? NonceOf(proof["nonce"]) : std::nullopt;
    if (!nonce) return Malformed("'nonce' must be a whole number below 2^53 or a decimal text of one below 2^64");
    const std::string board = proof["board"];
    // Finish builds the path scoreboards/<board>/<name> from this text, so it has to be a single
    // key.
    if (!IsValidKey(board)) return Malformed("'board' is not a board's name");

    // For proofs that are well formed but not acceptable: these are logged with the player and the
    // board, while malformed ones are only answered.
    const auto refuse = [&](ErrorCode code, const std::string& why) -> Error {
        Log(LogLevel::Warning, fmt::format("verifier: refused a run of {} on {}: {}", caller.uid, board, why));
        return Error{code, why};
    };
    if (proof["uid"] != caller.uid) return refuse(ErrorCode::PermissionDenied, "the proof is another player's");
    if (caller.displayName.empty()) return refuse(ErrorCode::PermissionDenied, "a ranked run needs a nickname");
    if (proof["nickname"] != caller.displayName) return refuse(ErrorCode::PermissionDenied, "the proof names another nickname");
    // The seed is computed again from the signed-in uid and compared as decimal text, since a
    // 64-bit value may not survive as a JSON number in a double.
    if (proof["seed"] != std::to_string(RunSeed(caller.uid, *nonce)))
        return refuse(ErrorCode::InvalidData, "the seed is not this player's for this nonce");
    if (proof["version"] != gameVersion_)
        return refuse(ErrorCode::InvalidData, "unknown version " + proof["version"].get<std::string>());

    // Written anew from the number, so that 7, "7" and "007" are one nonce to the table's
    // UNIQUE(uid, nonce).
    const std::string nonceText = std::to_string(*nonce);
    const double score = proof["score"];
    const std::int64_t coins = proof["coins"];
    const std::string text(body);
    const std::int64_t now = service_.Now();
    auto stored = Retrying<std::int64_t>("post run", [&]() -> Result<std::int64_t> {
        // Lives inside the retried call, so an attempt that failed half way leaves no result
        // behind for the next.
        std::optional<Result<std::int64_t>> r;
        service_.GetStore().Write("proofs/" + caller.uid, [&](Transaction& tx) {
            auto rows = tx.Query(
                "INSERT INTO proofs(uid, nonce, board, score, coins, body, state, posted_at) VALUES(?, ?, ?, ?, ?, ?, 'pending', ?) "
                "ON CONFLICT DO NOTHING RETURNING id",
                {caller.uid, nonceText, board, score, coins, text, now});
            // A row comes back only if the insert took place; on a nonce already used, DO NOTHING
            // returns none.
            if (!rows.empty()) {
                r.emplace(rows[0][0].Int());
                return true;
            }
            // Tells a repeated post from a reused nonce. The bodies are compared byte for byte, so
            // the same run with different spacing counts as a conflict.
            auto held = tx.Query("SELECT id, body FROM proofs WHERE uid = ? AND nonce = ?", {caller.uid, nonceText});
            if (!held.empty() && held[0][1].Str() == text) r.emplace(held[0][0].Int());
            else r.emplace(Error{ErrorCode::Conflict, "replayed: this run's nonce was posted before"});
            return false;
        });
        return std::move(*r);
    });
    if (!stored.ok()) {
        if (stored.code() == ErrorCode::Conflict) Log(LogLevel::Warning, fmt::format("verifier: refused a run of {}: replayed nonce", caller.uid));
        return stored.error();
    }
    Log(LogLevel::Info, fmt::format("verifier: run {} of {} on {} posted, claiming {}", stored.value(), caller.uid, board, score));
    return stored;
}

Result<ProofStatus> RunProofs::Status(const Caller& caller, std::int64_t id) {
    if (!caller.IsUser()) return Error{ErrorCode::Unauthenticated, "sign in to see your runs"};
    return Retrying<ProofStatus>("run status", [&]() -> Result<ProofStatus> {
        auto tx = service_.GetStore().Begin(TxMode::Read);
        auto rows = tx->Query("SELECT uid, state, reason FROM proofs WHERE id = ?", {id});
        // Another player's run gets the same answer as an id that does not exist, so the reply
        // does not reveal which ids are in use.
        if (rows.empty() || rows[0][0].Str() != caller.uid) return Error{ErrorCode::NotFound, "no such run of yours"};
        return ProofStatus{rows[0][1].Str(), rows[0][2].IsNull() ? std::string() : rows[0][2].Str()};
    });
}

std::optional<ProofClaim> RunProofs::Claim(const std::string& worker, std::int64_t leaseMs) {
    // Read once, before any waiting for the lock or retrying, so the lease counts from here and
    // that waiting uses up part of it.
    const std::int64_t now = service_.Now();
    auto claimed = Retrying<std::optional<ProofClaim>>("claim run", [&]() -> Result<std::optional<ProofClaim>> {
        std::optional<ProofClaim> claim;
        // One lock for every server's claims: of two workers looking at once, the second sees the
        // first one's claim.
        service_.GetStore().Write("proofs", [&](Transaction& tx) {
            // The lowest id goes first, whether new or with a lapsed lease. A claim made at
            // 1000000 with a lease of 60000 holds until 1060000 and can be taken over from
            // 1060001.
            auto rows = tx.Query(
                "SELECT id, uid, board, score, coins, body FROM proofs "
                "WHERE state = 'pending' OR (state = 'verifying' AND lease_until < ?) ORDER BY id LIMIT 1",
                {now});
            if (rows.empty()) return false;
            const std::int64_t id = rows[0][0].Int();
            // The condition is repeated so that the row is taken only if it is still open. Each
            // claim adds one to `replays`, including those that take over a lapsed lease.
            const auto taken = tx.Exec(
                "UPDATE proofs SET state = 'verifying', claimed_by = ?, lease_until = ?, replays = replays + 1 "
                "WHERE id = ? AND (state = 'pending' OR (state = 'verifying' AND lease_until < ?))",
                {worker, now + leaseMs, id, now});
            if (taken != 1) return false;
            claim = ProofClaim{id, rows[0][1].Str(), rows[0][2].Str(), rows[0][3].Real(), rows[0][4].Int(), rows[0][5].Str()};
            return true;
        });
        return claim;
    });
    // A store failure, already logged by Retrying, looks to the worker like an empty queue.
    return claimed.ok() ? claimed.value() : std::nullopt;
}

// The score is written before the verdict. If that write fails, the row stays 'verifying' and is
// replayed after its lease lapses; in the other order a failure in between would leave an accepted
// run without its place on the board.
Result<Nothing> RunProofs::Finish(const ProofClaim& claim, const ReplayVerdict& verdict) {
    if (verdict.accepted) {
        // The nickname is read from the account now, not from the proof, so a player renamed since
        // posting is ranked under the present name. With no account or no name the board is
        // skipped, yet the verdict is still recorded.
        auto name = Retrying<std::string>("finish run", [&]() -> Result<std::string> {
            auto tx = service_.GetStore().Begin(TxMode::Read);
            auto rows = tx->Query("SELECT display_name FROM accounts WHERE uid = ?", {claim.uid});
            return rows.empty() || rows[0][0].IsNull() ? std::string() : rows[0][0].Str();
        });
        if (!name.ok()) return name.error();
        if (!name.value().empty()) {
            // A better entry already there stays: Conflict is the rule keeping it.
            auto written = service_.Set(Caller::Verifier(), "scoreboards/" + claim.board + "/" + name.value(), claim.score);
            if (!written.ok() && written.code() != ErrorCode::Conflict) return written.error();
        }
    }
    auto kept = Retrying<Nothing>("finish run", [&]() -> Result<Nothing> {
        service_.GetStore().Write("proofs", [&](Transaction& tx) {
            // Only a row still being verified changes, so a run already decided keeps its first
            // verdict. Clearing claimed_by ends the claim.
            tx.Exec("UPDATE proofs SET state = ?, reason = ?, claimed_by = NULL WHERE id = ? AND state = 'verifying'",
                    {std::string(verdict.accepted ? "accepted" : "rejected"),
                     verdict.accepted ? SqlParam(nullptr) : SqlParam(verdict.reason), claim.id});
            return true;
        });
        return Nothing{};
    });
    if (!kept.ok()) return kept;
    if (verdict.accepted)
        Log(LogLevel::Info, fmt::format("verifier: run {} of {} accepted: {} on {}", claim.id, claim.uid, claim.score, claim.board));
    else
        Log(LogLevel::Warning, fmt::format("verifier: run {} of {} rejected: {}", claim.id, claim.uid, verdict.reason));
    return kept;
}

}  // namespace cloud
