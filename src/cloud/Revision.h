#pragma once

#include "cloud/Path.h"
#include "cloud/Store.h"

#include <cstdint>
#include <optional>
#include <string>

// Where a player's devices meet: each record of a user (users/UID/NAME: the user record, the
// rooms, the wear list) carries a revision that every write touching it moves on by one, so a
// device can say which revision its write was based on and the store can refuse one based on
// an older state than the cloud's.
namespace cloud::revision {

// The record `path` lies in, or none: above the records, or outside "users".
std::optional<std::string> RecordOf(const Path& path);

// The record's revision now: 0 for one never written, 1 for one written before revisions were
// kept (it holds data that nobody's revision describes).
std::int64_t Current(Transaction& tx, const std::string& record);

// Moves on every record a write at `path` changes; call it in the write's transaction, before
// the tree is changed (a record from before revisions needs its data looked at). Returns the
// new revision of the record `path` lies in (one more than Current was), or 0 when it lies in
// none; none, changing nothing, when `basedOn` is given and the record is not at it (only
// within a record).
std::optional<std::int64_t> Advance(Transaction& tx, const Path& path, std::optional<std::int64_t> basedOn);

}  // namespace cloud::revision
