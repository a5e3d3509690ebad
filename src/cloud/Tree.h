#pragma once

#include "cloud/Error.h"
#include "cloud/Path.h"
#include "cloud/Store.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace cloud {

using Children = std::vector<std::pair<std::string, nlohmann::json>>;

// The JSON tree kept as one row per node: leaves hold their value, objects only exist so that a
// node's children can be listed and ordered by an index. A missing node, null and an empty
// object are the same thing; arrays are kept as objects keyed "0", "1", …
namespace tree {

// Writes to nodes that share this key must not interleave (see Store::Begin).
std::string LockKey(const Path& path);

// Counts the leaves a write would store and checks every key and number in it.
Result<std::size_t> CheckValue(const Path& path, const nlohmann::json& value);

// One node as stored: leaves carry their value, objects neither number nor text.
struct Row {
    std::string path;
    std::string parent;
    std::string key;
    std::int64_t kind;
    SqlParam num;
    SqlParam str;
};
using Rows = std::vector<Row>;

nlohmann::json Get(Transaction& tx, const Path& path);
// The rows a value at `path` is stored as, objects before their children; none for null. Cut
// before the write's transaction, so that the writers waiting behind it do not wait for this.
Rows Flatten(const Path& path, const nlohmann::json& value);
// Replaces whatever is at `path` by Flatten's rows of the new value (none delete); the caller
// has checked the value.
void Set(Transaction& tx, const Path& path, const Rows& rows);
// The last `limitToLast` children in value order (booleans, then numbers, then texts, then
// objects; ties by key), returned in ascending order.
Children LastChildrenByValue(Transaction& tx, const Path& path, int limitToLast);

}  // namespace tree
}  // namespace cloud
