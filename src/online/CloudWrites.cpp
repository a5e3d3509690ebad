/*
 * Keeps a saved line of cloud writes and sends them one at a time, so that a write survives a lost
 * connection or a restart. Write queues and saves an entry, Pump sends the first one belonging to
 * the given user, and the answer removes it, keeps it for a later try or, for a record changed
 * elsewhere, merges it and sends it again. While inFlight_ is set, the entry on its way is the
 * first in the line, and code that edits the line must leave it there. Each user record also has a
 * saved base, the value and revision last known from the cloud.
 */
#include "online/CloudWrites.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/services/CloudDatabase.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>

namespace online {
namespace {

using nlohmann::json;

// Failures that say "not now" rather than "never": the write is kept and sent again.
bool WorthRetrying(int code) {
    namespace c = engine::ServiceErrorCode;
    return code == c::Network || code == c::Unavailable || code == c::Internal || code == c::TooManyAttempts ||
           code == c::Unauthenticated;
}

// Where a write at `path` lands inside its record's value ("" for the record itself).
json::json_pointer Below(const std::string& record, const std::string& path) { return json::json_pointer(path.substr(record.size())); }

}  // namespace

// A record is the third level under users/. Both "users/u1/save" and "users/u1/save/coins" give
// "users/u1/save", while "users/u1" and "users/u1/" name no record and give nothing.
std::optional<std::string> CloudWrites::RecordOf(const std::string& path) {
    constexpr std::string_view users = "users/";
    if (path.rfind(users, 0) != 0) return std::nullopt;
    const std::size_t uidEnd = path.find('/', users.size());
    if (uidEnd == std::string::npos || uidEnd + 1 >= path.size()) return std::nullopt;
    const std::size_t nameEnd = path.find('/', uidEnd + 1);
    return nameEnd == std::string::npos ? path : path.substr(0, nameEnd);
}

bool CloudWrites::IsBestScore(const std::string& path) { return path.rfind("scoreboards/", 0) == 0; }

bool CloudWrites::IsRunProof(const std::string& path) { return path.rfind(kRunsLine, 0) == 0; }

// The nonce gives each run a path of its own, so Write does not treat a second proof as replacing
// the first. Pump uses the path only to recognise a proof; what it posts is the value.
std::string CloudWrites::RunProofPath(const std::string& uid, std::uint64_t nonce) {
    return std::string(kRunsLine) + uid + "/" + std::to_string(nonce);
}

void CloudWrites::Load() {
    entries_.clear();
    bases_.clear();
    held_.clear();
    inFlight_ = false;
    // A new token expires the weak copies held by requests already under way, so their answers
    // cannot touch the entries loaded below.
    alive_ = std::make_shared<int>(0);
    engine::SaveStore& store = engine::SaveStore::Current();
    // Parsing without exceptions turns damaged text into a value that is not an object, and the
    // bases then simply start empty.
    const json bases = json::parse(store.GetString(foundation::SaveKeys::kCloudBase), nullptr, false);
    if (bases.is_object())
        for (const auto& [record, b] : bases.items())
            if (b.is_object() && b.contains("revision") && b["revision"].is_number_integer())
                bases_[record] = {b["revision"].get<std::int64_t>(), b.value("value", json())};
    const std::string text = store.GetString(foundation::SaveKeys::kCloudOutbox);
    if (text.empty()) return;
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_array()) {
        engine::LogWarning("The unsent cloud writes could not be read and are dropped");
        return;
    }
    for (const nlohmann::json& e : line) {
        if (!e.is_object() || !e.contains("uid") || !e.contains("path") || !e["uid"].is_string() || !e["path"].is_string())
            continue;
        entries_.push_back({e["uid"].get<std::string>(), e["path"].get<std::string>(), e.value("value", nlohmann::json())});
    }
}

void CloudWrites::Save() const {
    nlohmann::json line = nlohmann::json::array();
    for (const Entry& e : entries_) line.push_back({{"uid", e.uid}, {"path", e.path}, {"value", e.value}});
    engine::SaveStore& store = engine::SaveStore::Current();
    // An empty line is stored as an empty string, which Load takes as nothing to send.
    store.SetString(foundation::SaveKeys::kCloudOutbox, entries_.empty() ? std::string() : line.dump());
}

void CloudWrites::SaveBases() const {
    json bases = json::object();
    for (const auto& [record, b] : bases_) bases[record] = {{"revision", b.revision}, {"value", b.value}};
    engine::SaveStore::Current().SetString(foundation::SaveKeys::kCloudBase, bases.dump());
}

const CloudWrites::Base* CloudWrites::BaseOf(const std::string& record) const {
    auto it = bases_.find(record);
    return it == bases_.end() ? nullptr : &it->second;
}

void CloudWrites::Seen(const std::string& path, const json& value, std::optional<std::int64_t> revision) {
    if (IsBestScore(path)) {
        if (!value.is_number()) return;
        double& held = held_.try_emplace(path, value.get<double>()).first->second;
        held = std::max(held, value.get<double>());
        DropScoresNotAbove(path, held);
        return;
    }
    const auto record = RecordOf(path);
    if (!record || !revision) return;
    Base& base = bases_[*record];
    base.revision = *revision;
    if (path == *record) {
        base.value = value;
    } else {
        // Only part of the record was read, so the base keeps that part alone: parts known from an
        // older revision may no longer match the one just stored.
        base.value = json::object();
        base.value[Below(*record, path)] = value;
    }
    SaveBases();
}

void CloudWrites::DropScoresNotAbove(const std::string& path, double held) {
    // The entry on its way cannot be taken back; the service refuses it if it is lower.
    const std::size_t keep = inFlight_ ? 1 : 0;
    // The minimum keeps the start inside the line even when it is empty. With 40 held, waiting
    // scores of 35 and 40 are removed and 45 stays.
    const auto from = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(keep, entries_.size()));
    const auto gone = std::remove_if(from, entries_.end(), [&](const Entry& e) {
        return e.path == path && e.value.is_number() && e.value.get<double>() <= held;
    });
    if (gone == entries_.end()) return;
    entries_.erase(gone, entries_.end());
    Save();
}

void CloudWrites::Write(const std::string& uid, const std::string& path, nlohmann::json value) {
    if (IsBestScore(path) && value.is_number()) {
        // A best score only ever goes up: a write that does not beat what the player holds, or
        // a higher one still waiting, is not made.
        const double score = value.get<double>();
        if (auto held = held_.find(path); held != held_.end() && score <= held->second) return;
        for (const Entry& e : entries_)
            if (e.uid == uid && e.path == path && e.value.is_number() && e.value.get<double>() >= score) return;
    }
    // The entry on its way (the first one while inFlight_) cannot be taken back; any other of
    // the same path is superseded.
    const std::size_t keep = inFlight_ ? 1 : 0;
    entries_.erase(std::remove_if(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(keep, entries_.size())),
                                  entries_.end(),
                                  [&](const Entry& e) { return e.uid == uid && e.path == path; }),
                   entries_.end());
    entries_.push_back({uid, path, std::move(value)});
    // Saved before it is sent, so the write is still in the store if the app closes before the
    // answer.
    Save();
    Pump(uid, now_);
}

// Sends at most one entry, and nothing while another is on its way, before the retry time or
// without a user. For user B, the line A1, B1, B2 becomes B1, A1, B2 and B1 goes out.
void CloudWrites::Pump(const std::string& uid, float now) {
    now_ = now;
    if (!database_ || inFlight_ || uid.empty()) return;
    if (now < retryAt_) return;
    // The line keeps its order across users: a signed-out player's writes wait for that player.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.uid == uid; });
    if (it == entries_.end()) return;
    // Sent entries are moved to the front, so "the first entry is in flight" holds.
    std::rotate(entries_.begin(), it, it + 1);
    inFlight_ = true;
    std::weak_ptr<int> alive = alive_;
    const Entry& e = entries_.front();
    if (IsRunProof(e.path)) {
        // Once the server has the proof it is the server's: the replay's verdict comes later.
        database_->PostRunAsync(e.value).ContinueWith([this, alive, uid](const engine::Task<engine::Nothing>& t) {
            if (alive.expired()) return;
            if (t.IsCompletedSuccessfully()) Answered(uid, true, false, 0, "");
            else Answered(uid, false, WorthRetrying(t.Error().code), t.Error().code, t.Error().message);
        });
        return;
    }
    // A record's write is based on the revision last seen; on nothing when none was.
    std::optional<std::int64_t> basedOn;
    if (auto record = RecordOf(e.path)) {
        const Base* base = BaseOf(*record);
        // Zero stands for a record this device has not seen. Paths outside users/, such as best
        // scores, leave basedOn empty and go without a revision.
        basedOn = base ? base->revision : 0;
    }
    database_->SetValueIfRevisionAsync(e.path, e.value, basedOn)
        .ContinueWith([this, alive, uid](const engine::Task<std::optional<std::int64_t>>& t) {
            if (alive.expired()) return;
            if (t.IsCompletedSuccessfully()) {
                // Sent reads the first entry, so it must run before Answered erases it.
                Sent(t.Result());
                Answered(uid, true, false, 0, "");
            } else if (t.Error().code == engine::ServiceErrorCode::Conflict && !entries_.empty() &&
                       RecordOf(entries_.front().path)) {
                // A conflict on a record means its revision has moved, so the entry is merged and
                // not dropped. A conflict on a best score goes to Answered instead, which drops
                // it.
                Rebase(uid);
            } else {
                Answered(uid, false, WorthRetrying(t.Error().code), t.Error().code, t.Error().message);
            }
        });
}

void CloudWrites::Sent(std::optional<std::int64_t> revision) {
    if (entries_.empty()) return;
    const Entry& e = entries_.front();
    if (IsBestScore(e.path) && e.value.is_number()) {
        double& held = held_.try_emplace(e.path, e.value.get<double>()).first->second;
        held = std::max(held, e.value.get<double>());
        return;
    }
    const auto record = RecordOf(e.path);
    if (!record || !revision) return;
    // The cloud now holds exactly what this device knows of the record plus this write.
    Base& base = bases_[*record];
    base.revision = *revision;
    if (e.path == *record) base.value = e.value;
    else {
        // With no base seen yet the value is null, and it has to become an object before one part
        // can be set in it. Unlike in Seen, the other parts are kept, because the accepted
        // revision shows they had not changed.
        if (!base.value.is_object()) base.value = json::object();
        base.value[Below(*record, e.path)] = e.value;
    }
    SaveBases();
}

// Reads the record afresh and merges the waiting writes into it. The caller has checked that the
// first entry belongs to a record. inFlight_ stays set until the read returns, so nothing else is
// sent meanwhile.
void CloudWrites::Rebase(const std::string& uid) {
    const std::string record = *RecordOf(entries_.front().path);
    std::weak_ptr<int> alive = alive_;
    database_->GetValueAsync(record).ContinueWith([this, alive, uid, record](const engine::Task<engine::DataSnapshot>& t) {
        if (alive.expired()) return;
        inFlight_ = false;
        if (!t.IsCompletedSuccessfully() || !t.Result().Revision()) {
            // Sent again later, refused again, read again.
            retryAt_ = now_ + kRetrySeconds;
            return;
        }
        const json& cloud = t.Result().Value();
        const Base* known = BaseOf(record);
        if (known && known->revision == *t.Result().Revision()) {
            // The record is where this device saw it, yet the write was refused: not a change
            // to merge, so no rush to send it again.
            retryAt_ = now_ + kRetrySeconds;
            return;
        }
        // A copy, because known points into bases_, whose entry is replaced further down.
        const json base = known ? known->value : json();
        engine::Log("Another device changed " + record + "; the changes not sent yet are merged into the cloud's");
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->uid != uid || RecordOf(it->path) != record) {
                ++it;
            } else if (merge_) {
                // Each waiting write to the record is merged against the same old base and cloud
                // value. With no merge function set, these writes are erased and the cloud's value
                // stands.
                it->value = merge_(it->path, it->value, base, cloud);
                ++it;
            } else {
                it = entries_.erase(it);
            }
        }
        if (adopt_) adopt_(record, base, cloud);
        // Replaced only after the merges and adopt_ have used the old base. If the base was at
        // revision 7 and the cloud is at 9, the next send is based on 9.
        bases_[record] = {*t.Result().Revision(), cloud};
        Save();
        SaveBases();
        if (!HasPending(uid)) RunDrained(uid);
        else Pump(uid, now_);
    });
}

// Finishes the entry on its way. A failure worth retrying keeps it in the line and sets a wait;
// success or a final refusal removes it, clears the wait and sends the user's next entry at once.
void CloudWrites::Answered(const std::string& uid, bool sent, bool retry, int code, const std::string& message) {
    inFlight_ = false;
    if (entries_.empty()) return;
    if (!sent && retry) {
        retryAt_ = now_ + kRetrySeconds;
        return;
    }
    if (!sent && code == engine::ServiceErrorCode::Conflict)
        engine::Log("The ranking holds a higher score than the one at " + entries_.front().path + "; it is not sent");
    else if (!sent)
        engine::LogWarning("The cloud refused the write of " + entries_.front().path + " (" + std::to_string(code) +
                           ": " + message + "); it is dropped");
    entries_.erase(entries_.begin());
    Save();
    retryAt_ = 0.0f;
    if (!HasPending(uid)) RunDrained(uid);
    else Pump(uid, now_);
}

bool CloudWrites::HasPending(const std::string& uid) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.uid == uid; });
}

// Runs done at once when nothing waits for the user, otherwise when the last entry leaves the
// line. Refused writes leave it too, so done does not mean the cloud accepted everything.
void CloudWrites::WhenDrained(const std::string& uid, std::function<void()> done) {
    if (!HasPending(uid)) {
        done();
        return;
    }
    drained_.emplace_back(uid, std::move(done));
    Pump(uid, now_);
}

void CloudWrites::RunDrained(const std::string& uid) {
    // The callbacks are moved out before any runs, since one of them may call WhenDrained and
    // change drained_ during the loop.
    std::vector<std::function<void()>> run;
    for (auto it = drained_.begin(); it != drained_.end();) {
        if (it->first == uid) {
            run.push_back(std::move(it->second));
            it = drained_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : run) fn();
}

}  // namespace online
