#include "cloud/Revision.h"

#include <set>

namespace cloud::revision {
namespace {

constexpr std::size_t kRecordDepth = 3;  // users / UID / NAME

bool Exists(Transaction& tx, const std::string& path) {
    return !tx.Query("SELECT 1 FROM nodes WHERE path = ?", {path}).empty();
}

// The record's revision as it is kept, adding the row for a record that has none yet.
std::int64_t Ensure(Transaction& tx, const std::string& record) {
    auto rows = tx.Query("SELECT rev FROM revisions WHERE record = ?", {record});
    if (!rows.empty()) return rows[0][0].Int();
    const std::int64_t rev = Exists(tx, record) ? 1 : 0;
    tx.Exec("INSERT INTO revisions(record, rev) VALUES(?, ?) ON CONFLICT DO NOTHING", {record, rev});
    return rev;
}

std::int64_t Bump(Transaction& tx, const std::string& record) {
    const std::int64_t next = Ensure(tx, record) + 1;
    tx.Exec("UPDATE revisions SET rev = ? WHERE record = ?", {next, record});
    return next;
}

}  // namespace

std::optional<std::string> RecordOf(const Path& path) {
    if (path.size() < kRecordDepth || path[0] != "users") return std::nullopt;
    return path[0] + "/" + path[1] + "/" + path[2];
}

std::int64_t Current(Transaction& tx, const std::string& record) {
    auto rows = tx.Query("SELECT rev FROM revisions WHERE record = ?", {record});
    if (!rows.empty()) return rows[0][0].Int();
    return Exists(tx, record) ? 1 : 0;
}

std::int64_t Advance(Transaction& tx, const Path& path) {
    if (auto record = RecordOf(path)) return Bump(tx, *record);
    if (!path.empty() && path[0] != "users") return 0;
    // A write above the records (a user's whole subtree, or the operator's "users" or root)
    // may replace any record below it: every one that exists, and every one that ever had a
    // revision, moves on.
    const std::string prefix = path.empty() ? std::string("users") : JoinPath(path);
    std::set<std::string> records;
    if (path.size() == 2) {
        for (const SqlRow& r : tx.Query("SELECT path FROM nodes WHERE parent = ?", {prefix})) records.insert(r[0].Str());
    } else {
        for (const SqlRow& r : tx.Query("SELECT path FROM nodes WHERE parent IN (SELECT path FROM nodes WHERE parent = 'users')"))
            records.insert(r[0].Str());
    }
    for (const SqlRow& r : tx.Query("SELECT record FROM revisions WHERE record > ? AND record < ?", {prefix + "/", prefix + "0"}))
        records.insert(r[0].Str());
    for (const std::string& record : records) Bump(tx, record);
    return 0;
}

}  // namespace cloud::revision
