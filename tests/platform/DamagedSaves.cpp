/*
 * Builds saves full of game-like rows, lists ways to damage a file of a given size, writes a
 * damaged copy, and finds by direct SQLite lookups which rows can still be read from such a file.
 * The rows kept in a Save are the expected values: the lookup counts a row as readable only if it
 * matches them. The damage goes to a copy, so one save can serve many damages. Keys are fixed and
 * the random parts come from seeded generators, so the same arguments give the same case again.
 */
#include "DamagedSaves.h"

#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <random>

namespace damagedsaves {
namespace fs = std::filesystem;
using engine::SaveStore;

namespace {

// SQLite's default page size. Page numbers become byte offsets through it, so in a database with
// another page size the damage would not line up with the pages.
constexpr std::uint64_t kPage = 4096;

const char* const kCategories[] = {"fruit", "vege", "bread", "candy", "lolipop", "chocolate", "cake",
                                   "coffee", "shakes", "burito", "smoothie", "spicy", "soap", "sponge",
                                   "brush", "toothbrush", "lamp", "pils", "potions"};
const char* const kParts[] = {"head", "shell", "body", "legs", "tail"};

// The keys of a played game, in the game's own forms: the pet, the outfit, the rooms, the
// frames, the boards, then held counts of every category until there are `rows`.
std::vector<std::string> GameShapedKeys(int rows) {
    std::vector<std::string> keys = {"hunger", "health", "happy", "energy", "lvl", "experience", "money", "Sleeping",
                                     "sysString", "stains", "ownedIDs", "hat", "scarf", "glasses", "teddy", "shield",
                                     "firstRun", "RoomID", "cloudOutbox", "muted", "language", "textSize", "music",
                                     "JumpUp", "Skate", "Dinghy", "FoodCatch", "Tiles", "TurtleJet"};
    for (int r = 0; r <= 4; ++r) {
        for (const char* part : {"background", "floor", "floorStrip"}) keys.push_back("room" + std::to_string(r) + part);
        keys.push_back("FrameForRoom" + std::to_string(r));
    }
    for (int i = 0; i < 12; ++i) keys.push_back("roomColor" + std::to_string(i));
    for (int i = 0; i < 8; ++i) keys.push_back("Frame" + std::to_string(i));
    for (const char* part : kParts) {
        keys.push_back(std::string("Color") + part);
        for (int i = 0; i < 12; ++i) keys.push_back(part + std::string("color") + std::to_string(i));
    }
    // Goes through all categories for one id before the next id, and checks the count in the inner
    // loop too, so it can stop partway through the categories.
    for (int id = 0; static_cast<int>(keys.size()) < rows; ++id)
        for (const char* c : kCategories)
            if (static_cast<int>(keys.size()) < rows) keys.push_back(c + std::to_string(id));
    // The keys above the filler number 134, so a smaller request is cut back here; 150 rows would
    // keep them all and add fruit0 to toothbrush0.
    keys.resize(static_cast<std::size_t>(rows));
    return keys;
}

// The key alone picks the kind of value: text, float, or for all other keys an int from 0 to 40.
// Text draws nothing from rng, so a value depends on which keys came before it.
SaveStore::Value ValueFor(const std::string& key, std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, 40);
    if (key == "sysString") return std::string("-8584975396854775808");
    if (key == "ownedIDs") return std::string("0|4|2|7|11");
    if (key == "language") return std::string("pl");
    if (key == "textSize") return std::string("normal");
    // Long enough to spill onto overflow pages.
    if (key == "cloudOutbox") return std::string(9000, 'q');
    for (const char* f : {"hunger", "health", "happy", "energy", "experience", "money", "stains", "JumpUp", "Skate",
                          "Dinghy", "FoodCatch", "Tiles", "TurtleJet"})
        if (key == f) return std::uniform_real_distribution<float>(0.0f, 5000.0f)(rng);
    return count(rng);
}

}  // namespace

// The numbers mean what the kind makes of them: page numbers counted from 1, byte offsets, or the
// length left after a cut, as in "cut at 6144".
std::string Damage::Name() const {
    std::string out = kind == Kind::ZeroPages ? "zeroed page" : kind == Kind::FlipBytes ? "flipped bytes at" : "cut at";
    for (std::uint64_t o : offsets) out += " " + std::to_string(o);
    return out;
}

Save MakeSave(const fs::path& dir, const std::string& name, int rows, std::uint32_t seed) {
    Save save{name, {}, dir / (name + ".db")};
    std::mt19937 rng(seed);
    // Rows of an earlier run would otherwise stay in the file without being listed in save.rows.
    fs::remove(save.file);
    auto store = SaveStore::Open(save.file);
    for (const std::string& key : GameShapedKeys(rows)) {
        const SaveStore::Value value = ValueFor(key, rng);
        // The cast needs Type to list its kinds in the same order as the alternatives of Value.
        save.rows.push_back({key, static_cast<SaveStore::Type>(value.index()), value});
        if (const float* f = std::get_if<float>(&value))
            store->SetFloat(key, *f);
        else if (const int* i = std::get_if<int>(&value))
            store->SetInt(key, *i);
        else
            store->SetString(key, std::get<std::string>(value));
    }
    return save;
}

// Three pages, 12288 bytes, give 13 damages: one for page 1 and six each for pages 2 and 3. A part
// page at the end is not counted.
std::vector<Damage> DamagesFor(std::uint64_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const std::uint64_t pages = size / kPage;
    std::vector<Damage> out;
    // Page 1 is the schema: damage there leaves nothing to find, so it is tried once.
    out.push_back({Damage::Kind::ZeroPages, {1}});
    for (std::uint64_t p = 2; p <= pages; ++p) {
        out.push_back({Damage::Kind::ZeroPages, {p}});
        // Two lost pages with an untouched one between them; with four pages only the pair 2 and 4
        // fits.
        if (p + 2 <= pages) out.push_back({Damage::Kind::ZeroPages, {p, p + 2}});
        for (int set = 0; set < 3; ++set) {
            std::vector<std::uint64_t> bytes;
            for (int i = 0; i < 6; ++i)
                bytes.push_back((p - 1) * kPage + std::uniform_int_distribution<std::uint64_t>(0, kPage - 1)(rng));
            out.push_back({Damage::Kind::FlipBytes, bytes});
        }
        // One cut falls on the page's start and drops it whole, the other leaves half of it: 4096
        // and 6144 for page 2.
        out.push_back({Damage::Kind::Truncate, {(p - 1) * kPage}});
        out.push_back({Damage::Kind::Truncate, {(p - 1) * kPage + kPage / 2}});
    }
    return out;
}

void WriteDamaged(const Save& save, const Damage& damage, const fs::path& to) {
    fs::copy_file(save.file, to, fs::copy_options::overwrite_existing);
    if (damage.kind == Damage::Kind::Truncate) {
        fs::resize_file(to, damage.offsets.front());
        return;
    }
    std::fstream f(to, std::ios::in | std::ios::out | std::ios::binary);
    for (std::uint64_t o : damage.offsets) {
        if (damage.kind == Damage::Kind::ZeroPages) {
            const std::string zeros(kPage, '\0');
            f.seekp(static_cast<std::streamoff>((o - 1) * kPage));
            f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        } else {
            f.seekg(static_cast<std::streamoff>(o));
            const int c = f.get();
            // The read moved the position on by one, and a file stream needs a seek between
            // reading and writing.
            f.seekp(static_cast<std::streamoff>(o));
            f.put(static_cast<char>(c ^ 0x5a));
        }
    }
}

std::map<std::string, SaveStore::Value> ReadableByKey(const fs::path& file, const std::vector<SaveStore::Entry>& rows) {
    std::map<std::string, SaveStore::Value> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM save WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        // Each key gets its own lookup, so a row that fails on a damaged page does not stop the
        // search for the others.
        for (const SaveStore::Entry& row : rows) {
            sqlite3_bind_text(s, 1, row.key.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) {
                const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                std::optional<SaveStore::Value> value;
                // The type named in the row and the type SQLite stored must agree, or the row
                // counts as unreadable.
                if (type == "float" && sqlite3_column_type(s, 1) == SQLITE_FLOAT)
                    value = static_cast<float>(sqlite3_column_double(s, 1));
                else if (type == "int" && sqlite3_column_type(s, 1) == SQLITE_INTEGER)
                    value = static_cast<int>(sqlite3_column_int64(s, 1));
                else if (type == "string" && sqlite3_column_type(s, 1) == SQLITE_TEXT)
                    value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
                // Damage can leave a row that reads well but holds another value, so only an exact
                // match counts.
                if (value && *value == row.value) out.emplace(row.key, *value);
            }
            // A statement must be reset before the next key can be bound to it.
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

}  // namespace damagedsaves
