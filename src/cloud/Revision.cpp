#include "cloud/Revision.h"

#include <optional>
#include <set>

namespace cloud::revision {
namespace {

constexpr std::size_t kRecordDepth = 3;  // users / UID / NAME

bool Exists(Transaction& tx, const std::string& path) {
    return !tx.Query("SELECT 1 FROM nodes WHERE path = ?", {path}).empty();
}

std::optional<std::int64_t> Bump(Transaction& tx, const std::string& record, std::optional<std::int64_t> basedOn) {
    // A device's write based on what it saw, the usual case: one statement.
    if (basedOn && tx.Exec("UPDATE revisions SET rev = rev + 1 WHERE record = ? AND rev = ?", {record, *basedOn}) == 1)
        return *basedOn + 1;
    const std::int64_t now = Current(tx, record);
    if (basedOn && now != *basedOn) return std::nullopt;
    tx.Exec("INSERT INTO revisions(record, rev) VALUES(?, ?) ON CONFLICT(record) DO UPDATE SET rev = excluded.rev",
            {record, now + 1});
    return now + 1;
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

std::optional<std::int64_t> Advance(Transaction& tx, const Path& path, std::optional<std::int64_t> basedOn) {
    if (auto record = RecordOf(path)) return Bump(tx, *record, basedOn);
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
    for (const std::string& record : records) Bump(tx, record, std::nullopt);
    return 0;
}

}  // namespace cloud::revision
