/*
 * Queues cloud writes in entries_ and sends them through a single slot. Write stores the queue and
 * calls Pump, Pump brings the user's oldest entry to the front and sends it, and Answered keeps or
 * removes that entry, then sends the next or runs the callbacks waiting in drained_. While
 * inFlight_ is set the first entry is the one being sent, so nothing may be put before it. Load
 * has to come before the first Write, or the next Save replaces the stored queue.
 */
#include "online/CloudWrites.h"

#include "foundation/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/services/CloudDatabase.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>

namespace online {
namespace {

// Failures that say "not now" rather than "never": the write is kept and sent again.
bool WorthRetrying(int code) {
    namespace c = engine::ServiceErrorCode;
    // An ended session counts as temporary too: the entry waits for its user instead of being
    // dropped.
    return code == c::Network || code == c::Unavailable || code == c::Internal || code == c::TooManyAttempts ||
           code == c::Unauthenticated;
}

}  // namespace

void CloudWrites::Load() {
    entries_.clear();
    inFlight_ = false;
    // A new token makes the weak copies held by earlier sends expire, so a late answer cannot
    // remove an entry of the freshly loaded line.
    alive_ = std::make_shared<int>(0);
    const std::string text = engine::SaveStore::Current().GetString(foundation::SaveKeys::kCloudOutbox);
    if (text.empty()) return;
    // With exceptions turned off, unreadable text gives a discarded value, which is not an array
    // and so ends in the warning below.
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

void CloudWrites::Write(const std::string& uid, const std::string& path, nlohmann::json value) {
    // The entry on its way (the first one while inFlight_) cannot be taken back; any other of
    // the same path is superseded.
    const std::size_t keep = inFlight_ ? 1 : 0;
    // With A in flight and B, A2 waiting, a new write of A removes A2 and gives A, B, A3.
    entries_.erase(std::remove_if(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(keep, entries_.size())),
                                  entries_.end(),
                                  [&](const Entry& e) { return e.uid == uid && e.path == path; }),
                   entries_.end());
    entries_.push_back({uid, path, std::move(value)});
    // Stored before sending, so the write is still there if the game ends before the answer comes.
    Save();
    Pump(uid, now_);
}

void CloudWrites::Pump(const std::string& uid, float now) {
    // Remembered for Write, WhenDrained and Answered, which have no clock of their own.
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
    database_->SetValueAsync(entries_.front().path, entries_.front().value)
        .ContinueWith([this, alive, uid](const engine::Task<engine::Nothing>& t) {
            if (alive.expired()) return;
            if (t.IsCompletedSuccessfully()) Answered(uid, true, false, 0, "");
            else Answered(uid, false, WorthRetrying(t.Error().code), t.Error().code, t.Error().message);
        });
}

void CloudWrites::Answered(const std::string& uid, bool sent, bool retry, int code, const std::string& message) {
    inFlight_ = false;
    if (entries_.empty()) return;
    if (!sent && retry) {
        // The entry stays first in line. With now_ at 12 the next send is due at 17, and a later
        // Pump has to make it.
        retryAt_ = now_ + kRetrySeconds;
        return;
    }
    if (!sent)
        engine::LogWarning("The cloud refused the write of " + entries_.front().path + " (" + std::to_string(code) +
                           ": " + message + "); it is dropped");
    entries_.erase(entries_.begin());
    Save();
    // This entry is finished with, so the next one goes out without a delay.
    retryAt_ = 0.0f;
    if (!HasPending(uid)) RunDrained(uid);
    else Pump(uid, now_);
}

bool CloudWrites::HasPending(const std::string& uid) const {
    // An entry in flight still counts as pending, because it leaves the line only in Answered.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.uid == uid; });
}

void CloudWrites::WhenDrained(const std::string& uid, std::function<void()> done) {
    if (!HasPending(uid)) {
        done();
        return;
    }
    drained_.emplace_back(uid, std::move(done));
    Pump(uid, now_);
}

void CloudWrites::RunDrained(const std::string& uid) {
    // The callbacks are taken out of drained_ before the first one runs, since a callback may call
    // WhenDrained and change the list being walked.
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
