#pragma once

#include "platform/services/ServiceErrorCode.h"
#include "platform/services/Task.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A value read from the tree: its key, its JSON (null when nothing is there) and its children.
class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, nlohmann::json value) : key_(std::move(key)), value_(std::move(value)) {}
    // A query's answer: the children in the order the query gave.
    static DataSnapshot Ordered(std::string key, std::vector<DataSnapshot> children);

    const std::string& Key() const { return key_; }
    bool Exists() const { return !value_.is_null(); }
    const nlohmann::json& Value() const { return value_; }
    // The value as JSON text ("" when nothing is there).
    std::string GetRawJsonValue() const { return Exists() ? value_.dump() : std::string(); }
    // Children in key order, or in the query's order for a query's answer.
    std::vector<DataSnapshot> Children() const;
    std::size_t ChildrenCount() const { return Children().size(); }
    // The revision of the player's record the value lies in, as read; none outside records.
    std::optional<std::int64_t> Revision() const { return revision_; }
    void SetRevision(std::optional<std::int64_t> revision) { revision_ = revision; }

private:
    std::string key_;
    nlohmann::json value_;
    std::vector<DataSnapshot> ordered_;
    bool isOrdered_ = false;
    std::optional<std::int64_t> revision_;
};

class DatabaseReference;

// The cloud's JSON tree. Paths are keys joined by "/" from the root ("users/{id}/userData").
// All calls are made on the main thread; answers come as Tasks (see Task.h). Who may read or
// write where is the service's business: a refused request fails with PermissionDenied.
class CloudDatabase {
public:
    virtual ~CloudDatabase() = default;

    virtual Task<DataSnapshot> GetValueAsync(const std::string& path) = 0;
    // Replaces whatever is at `path`; null removes it.
    virtual Task<Nothing> SetValueAsync(const std::string& path, nlohmann::json value) = 0;
    // A write based on the revision of the record the device last saw (none: whatever it is
    // now); fails with Conflict once another write has moved the record on, and for a score
    // below the ranking entry's. Answers the record's new revision, none outside records.
    virtual Task<std::optional<std::int64_t>> SetValueIfRevisionAsync(const std::string& path, nlohmann::json value,
                                                                      std::optional<std::int64_t> ifRevision) = 0;
    // The last `limitToLast` children of `path` ordered by value, delivered in ascending order.
    virtual Task<DataSnapshot> GetLastChildrenByValueAsync(const std::string& path, int limitToLast) = 0;
    // A run's proof (POST /v1/runs): answered once the server has it, not once it is replayed.
    // A database that replays no runs refuses it for good.
    virtual Task<Nothing> PostRunAsync(nlohmann::json proof);

    DatabaseReference RootReference();
};

// A query on a reference: children ordered by value, limited to the last N.
class Query {
public:
    Query LimitToLast(int count) const;
    Task<DataSnapshot> GetValueAsync() const;

private:
    friend class DatabaseReference;
    Query(CloudDatabase* db, std::string path) : db_(db), path_(std::move(path)) {}
    CloudDatabase* db_;
    std::string path_;
    int limit_ = 1000;
};

// A location in the tree, cheap to copy; builds paths the way the game speaks of them.
class DatabaseReference {
public:
    DatabaseReference(CloudDatabase& db, std::string path) : db_(&db), path_(std::move(path)) {}

    // "a/b" or one key; joined with "/".
    DatabaseReference Child(std::string_view pathOrKey) const;
    const std::string& Path() const { return path_; }
    std::string Key() const;

    Task<DataSnapshot> GetValueAsync() const { return db_->GetValueAsync(path_); }
    Task<Nothing> SetValueAsync(nlohmann::json value) const { return db_->SetValueAsync(path_, std::move(value)); }
    // Text that is not JSON fails the task with BadRequest, without a request.
    Task<Nothing> SetRawJsonValueAsync(const std::string& json) const;
    Query OrderByValue() const { return Query(db_, path_); }

private:
    CloudDatabase* db_;
    std::string path_;
};

}  // namespace engine
