#include "cloud/Tree.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace cloud::tree {
namespace {

using nlohmann::json;

enum Kind : std::int64_t { kBool = 1, kNumber = 2, kString = 3, kObject = 4 };

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string KeyOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChildPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "/" + key;
}

bool IsEmptyValue(const json& v) {
    if (v.is_null()) return true;
    if (v.is_object() || v.is_array()) {
        for (const auto& child : v)
            if (!IsEmptyValue(child)) return false;
        return true;
    }
    return false;
}

// Depth-first, objects before their children, so inserts never need a second pass.
void FlattenInto(const std::string& path, const json& v, Rows& out) {
    if (IsEmptyValue(v)) return;
    const std::string parent = ParentOf(path);
    const std::string key = KeyOf(path);
    if (v.is_object()) {
        out.push_back({path, parent, key, kObject, nullptr, nullptr});
        for (const auto& [k, child] : v.items()) FlattenInto(ChildPath(path, k), child, out);
    } else if (v.is_array()) {
        out.push_back({path, parent, key, kObject, nullptr, nullptr});
        for (std::size_t i = 0; i < v.size(); ++i) FlattenInto(ChildPath(path, std::to_string(i)), v[i], out);
    } else if (v.is_boolean()) {
        out.push_back({path, parent, key, kBool, static_cast<double>(v.get<bool>() ? 1 : 0), nullptr});
    } else if (v.is_number()) {
        // The text keeps ints as ints (a level reads back as 3, not 3.0); the double orders.
        out.push_back({path, parent, key, kNumber, v.get<double>(), v.dump()});
    } else {
        out.push_back({path, parent, key, kString, nullptr, v.get<std::string>()});
    }
}

Result<std::size_t> Check(const json& v, std::size_t depth) {
    if (depth > kMaxPathDepth) return Error{ErrorCode::InvalidData, "value nests too deep"};
    if (v.is_object()) {
        std::size_t leaves = 0;
        for (const auto& [k, child] : v.items()) {
            if (!IsValidKey(k)) return Error{ErrorCode::InvalidData, "bad key in value: keys must be non-empty, without '/', control characters, '.' or '..'"};
            auto r = Check(child, depth + 1);
            if (!r.ok()) return r;
            leaves += r.value();
        }
        return leaves;
    }
    if (v.is_array()) {
        std::size_t leaves = 0;
        for (const auto& child : v) {
            auto r = Check(child, depth + 1);
            if (!r.ok()) return r;
            leaves += r.value();
        }
        return leaves;
    }
    if (v.is_number() && !std::isfinite(v.get<double>())) return Error{ErrorCode::InvalidData, "numbers must be finite"};
    if (v.is_string() && !Utf8Length(v.get_ref<const std::string&>())) return Error{ErrorCode::InvalidData, "text must be UTF-8"};
    if (v.is_binary() || v.is_discarded()) return Error{ErrorCode::InvalidData, "unsupported value"};
    return std::size_t{v.is_null() ? 0u : 1u};
}

json LeafValue(const SqlRow& row, std::size_t kindCol) {
    const std::int64_t kind = row[kindCol].Int();
    if (kind == kBool) return row[kindCol + 1].Real() != 0.0;
    if (kind == kNumber) {
        json parsed = json::parse(row[kindCol + 2].Str(), nullptr, false);
        if (parsed.is_number()) return parsed;
        return row[kindCol + 1].Real();
    }
    if (kind == kString) return row[kindCol + 2].Str();
    return nullptr;
}

// The end of the key range "prefix/…": '0' is the byte after '/'.
std::string RangeEnd(const std::string& path) { return path + "0"; }

void Insert(Transaction& tx, const Row& r) {
    tx.Exec("INSERT INTO nodes(path, parent, key, kind, num, str) VALUES(?, ?, ?, ?, ?, ?)",
            {r.path, r.parent, r.key, r.kind, r.num, r.str});
}

// Whether a stored (kind, num, str) already holds what `row` would write. A number's text is
// its exact value, so texts decide for numbers; only a boolean lives in num alone.
bool Holds(const SqlCell& kind, const SqlCell& num, const SqlCell& str, const Row& row) {
    if (kind.Int() != row.kind) return false;
    if (row.kind == kBool && num.Real() != std::get<double>(row.num)) return false;
    const auto* text = std::get_if<std::string>(&row.str);
    return text ? !str.IsNull() && str.Str() == *text : str.IsNull();
}

// Replaces the subtree at `p`, which exists, by `rows` (Flatten's, `p` first), touching only the
// rows that change: a record written again with one new field is one UPDATE, not the whole
// record deleted and inserted with every index entry. Its ancestors are objects already, since a
// node is only ever stored below objects.
void Rewrite(Transaction& tx, const std::string& p, const SqlRow& here, const Rows& rows) {
    struct Stored {
        SqlCell kind, num, str;
    };
    std::unordered_map<std::string, Stored> below;
    if (here[0].Int() == kObject) {
        for (SqlRow& r : tx.Query("SELECT path, kind, num, str FROM nodes WHERE path > ? AND path < ?", {p + "/", RangeEnd(p)}))
            below.emplace(r[0].Str(), Stored{std::move(r[1]), std::move(r[2]), std::move(r[3])});
    }
    const auto update = [&tx](const Row& r) {
        tx.Exec("UPDATE nodes SET kind = ?, num = ?, str = ? WHERE path = ?", {r.kind, r.num, r.str, r.path});
    };
    for (const Row& r : rows) {
        if (r.path == p) {
            if (!Holds(here[0], here[1], here[2], r)) update(r);
            continue;
        }
        auto it = below.find(r.path);
        if (it == below.end()) {
            Insert(tx, r);
            continue;
        }
        if (!Holds(it->second.kind, it->second.num, it->second.str, r)) update(r);
        below.erase(it);
    }
    for (const auto& [gone, stored] : below) tx.Exec("DELETE FROM nodes WHERE path = ?", {gone});
}

}  // namespace

std::string LockKey(const Path& path) {
    if (path.empty()) return "/";
    if (path.size() == 1) return path[0];
    return path[0] + "/" + path[1];
}

Result<std::size_t> CheckValue(const Path& path, const json& value) { return Check(value, path.size()); }

json Get(Transaction& tx, const Path& path) {
    const std::string p = JoinPath(path);
    std::vector<SqlRow> rows;
    if (!path.empty()) {
        auto exact = tx.Query("SELECT kind, num, str FROM nodes WHERE path = ?", {p});
        if (exact.empty()) return nullptr;
        if (exact[0][0].Int() != kObject) return LeafValue(exact[0], 0);
        rows = tx.Query("SELECT path, kind, num, str FROM nodes WHERE path > ? AND path < ? AND kind <> 4",
                        {p + "/", RangeEnd(p)});
    } else {
        rows = tx.Query("SELECT path, kind, num, str FROM nodes WHERE kind <> 4");
    }
    json out = nullptr;
    const std::size_t skip = p.empty() ? 0 : p.size() + 1;
    for (const SqlRow& row : rows) {
        const std::string full = row[0].Str();
        json* node = &out;
        std::size_t start = skip;
        while (true) {
            const auto slash = full.find('/', start);
            const std::string key = full.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!node->is_object()) *node = json::object();
            node = &(*node)[key];
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        *node = LeafValue(row, 1);
    }
    return out;
}

Rows Flatten(const Path& path, const json& value) {
    Rows rows;
    FlattenInto(JoinPath(path), value, rows);
    return rows;
}

void Set(Transaction& tx, const Path& path, const Rows& rows) {
    const std::string p = JoinPath(path);
    auto first = rows.begin();
    if (!path.empty() && !rows.empty()) {
        auto here = tx.Query("SELECT kind, num, str FROM nodes WHERE path = ?", {p});
        if (!here.empty()) return Rewrite(tx, p, here[0], rows);
    }
    if (path.empty()) {
        tx.Exec("DELETE FROM nodes");
        // The root itself has no row; its children hang off parent "".
        if (first != rows.end()) ++first;
    } else {
        tx.Exec("DELETE FROM nodes WHERE path = ?", {p});
        tx.Exec("DELETE FROM nodes WHERE path > ? AND path < ?", {p + "/", RangeEnd(p)});
        std::string ancestor;
        for (std::size_t i = 0; i + 1 < path.size() && !rows.empty(); ++i) {
            ancestor = ChildPath(ancestor, path[i]);
            // A value written below a leaf turns that leaf into an object (removing below a leaf
            // removes nothing, and leaves the leaf alone).
            tx.Exec("DELETE FROM nodes WHERE path = ? AND kind <> 4", {ancestor});
            tx.Exec("INSERT INTO nodes(path, parent, key, kind) VALUES(?, ?, ?, 4) ON CONFLICT DO NOTHING",
                    {ancestor, ParentOf(ancestor), path[i]});
        }
    }
    for (auto r = first; r != rows.end(); ++r) Insert(tx, *r);
    if (rows.empty()) {
        // Objects left without children disappear, up to the record (two levels), the part of
        // the tree a write's lock covers; emptied higher levels are invisible to reads anyway.
        std::string ancestor = ParentOf(p);
        for (std::size_t depth = path.size() - (path.empty() ? 0 : 1); depth >= 2; --depth) {
            const auto gone = tx.Exec(
                "DELETE FROM nodes WHERE path = ? AND kind = 4 AND NOT EXISTS (SELECT 1 FROM nodes WHERE parent = ?)",
                {ancestor, ancestor});
            if (gone == 0) break;
            ancestor = ParentOf(ancestor);
        }
    }
}

Children LastChildrenByValue(Transaction& tx, const Path& path, int limitToLast) {
    const std::string p = JoinPath(path);
    auto rows = tx.Query(
        "SELECT key, kind, num, str FROM nodes WHERE parent = ? ORDER BY kind DESC, num DESC, str DESC, key DESC LIMIT ?",
        {p, static_cast<std::int64_t>(limitToLast)});
    std::reverse(rows.begin(), rows.end());
    Children out;
    out.reserve(rows.size());
    for (const SqlRow& row : rows) {
        std::string key = row[0].Str();
        if (row[1].Int() == kObject) {
            Path child = path;
            child.push_back(key);
            json v = Get(tx, child);
            if (!v.is_null()) out.emplace_back(std::move(key), std::move(v));
        } else {
            out.emplace_back(std::move(key), LeafValue(row, 1));
        }
    }
    return out;
}

}  // namespace cloud::tree
