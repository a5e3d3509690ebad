#pragma once

#include "platform/storage/SaveStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace damagedsaves {

// A save as the game leaves it: its rows, shaped like the game's own keys and values, and the
// file they were written to through SaveStore (closed, so the journal is folded into the file).
struct Save {
    std::string name;
    std::vector<engine::SaveStore::Entry> rows;
    std::filesystem::path file;
};

// One way a file gets damaged: whole pages zeroed, single bytes flipped, or the file cut short.
struct Damage {
    enum class Kind { ZeroPages, FlipBytes, Truncate };
    Kind kind;
    std::vector<std::uint64_t> offsets;  // pages to zero (by number, from 1), bytes to flip, or the new size
    std::string Name() const;
};

// Saves of `rows` rows each (a few hundred), with long texts among them so that some rows spill
// onto overflow pages, written into `dir`.
Save MakeSave(const std::filesystem::path& dir, const std::string& name, int rows, std::uint32_t seed);

// Damage at many places over a file of `size` bytes: every page zeroed alone, pairs of pages
// two apart, bytes flipped across each page, and cuts at and between page boundaries.
std::vector<Damage> DamagesFor(std::uint64_t size, std::uint32_t seed);

// Copies `save` to `to` and damages the copy.
void WriteDamaged(const Save& save, const Damage& damage, const std::filesystem::path& to);

// The rows of `rows` that plain SQLite finds by key in `file`, each exactly as it was written,
// computed apart from the store: what a rescue must keep. `file` is opened for writing, as a
// journalled save needs, so it is a copy to be thrown away.
std::map<std::string, engine::SaveStore::Value> ReadableByKey(const std::filesystem::path& file,
                                                              const std::vector<engine::SaveStore::Entry>& rows);

}  // namespace damagedsaves
