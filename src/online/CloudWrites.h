#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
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
class CloudWrites {
public:
    struct Entry {
        std::string uid;  // whose write it is: only sent while that user is signed in
        std::string path;
        nlohmann::json value;
    };

    static constexpr float kRetrySeconds = 5.0f;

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

private:
    void Save() const;
    void Answered(const std::string& uid, bool sent, bool retry, int code, const std::string& message);
    void RunDrained(const std::string& uid);

    engine::CloudDatabase* database_ = nullptr;
    std::vector<Entry> entries_;
    bool inFlight_ = false;
    float retryAt_ = 0.0f;
    float now_ = 0.0f;
    // An answer that comes after the owner is gone or the line was reloaded changes nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<std::pair<std::string, std::function<void()>>> drained_;
};

}  // namespace online
