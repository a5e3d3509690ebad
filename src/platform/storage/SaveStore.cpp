#include "platform/storage/SaveStore.h"

#include "platform/storage/SaveHistory.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/PersistentFiles.h"
#include "platform/core/TimeSpan.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {

SaveStore* g_current = nullptr;

std::vector<std::string>& RescueKeys() {
    static std::vector<std::string> keys;
    return keys;
}

// Exactly as SQLite keeps it in the schema, so a table of any other layout is told apart.
constexpr const char* kSchema =
    "CREATE TABLE save ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('float', 'int', 'string')),"
    " value NOT NULL) WITHOUT ROWID";

SaveStore::Type TypeOf(const SaveStore::Value& v) { return static_cast<SaveStore::Type>(v.index()); }

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

std::optional<float> AsFloat(double d) {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// Only a whole number within 32 bits: 2.5 is no count, and a wrapped one would be a wrong one.
std::optional<int> AsInt(double d) {
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

// A text that is wholly one finite number, as a hand or another program may have written it.
std::optional<double> NumberInText(const std::string& text) {
    const auto d = NumberFormat::ParseDouble(text);
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

std::optional<double> NumberIn(const SaveStore::Value& v) {
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const int* i = std::get_if<int>(&v)) return *i;
    return NumberInText(std::get<std::string>(v));
}

// A row as this store writes it, or none: a text key, one of our three types, and a value of
// that type (a float finite and within float range, an int within 32 bits, a string as text).
// A number stored as another kind of number, or as a text that is one, is that number.
std::optional<std::pair<std::string, SaveStore::Value>> ValidRow(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
    std::string key = Text(s, 0);
    const std::string type = Text(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (type == "string") {
        if (storage != SQLITE_TEXT) return std::nullopt;
        return std::pair{std::move(key), SaveStore::Value{Text(s, 2)}};
    }
    std::optional<double> number;
    if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_column_int64(s, 2);
        // Beyond 32 bits no int of ours fits, and a float would round it: neither is this row.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        number = static_cast<double>(i);
    } else if (storage == SQLITE_FLOAT) {
        number = sqlite3_column_double(s, 2);
    } else if (storage == SQLITE_TEXT) {
        number = NumberInText(Text(s, 2));
    }
    if (!number) return std::nullopt;
    if (type == "float") {
        if (auto f = AsFloat(*number)) return std::pair{std::move(key), SaveStore::Value{*f}};
    } else if (type == "int") {
        if (auto i = AsInt(*number)) return std::pair{std::move(key), SaveStore::Value{*i}};
    }
    return std::nullopt;
}

std::string Rows(std::size_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

std::string Changes(std::size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

// Another program in the middle of a write (a backup, the sqlite3 shell) is a wait, not a fault.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Waits at the start, where the game has not begun; during play a write that would wait longer
// freezes a frame, so it fails quickly and is retried with the back-off instead.
constexpr int kOpenBusyMs = 2000;
constexpr int kPlayBusyMs = 100;
constexpr int kOpenBusyTries = 3;

// A stored value equal in every bit, so a float's sign of zero is written too.
bool SameValue(const SaveStore::Value& a, const SaveStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// A file name as an SQLite URI takes it: the characters that end or escape the path are encoded.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void SaveStore::DbDeleter::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SaveStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SaveStore::~SaveStore() {
    if (g_current == this) g_current = nullptr;
    // Soon-written values still waiting go in now; the application's exit flush has said what
    // could not.
    if (db_ && !unsaved_.empty() && !transaction_) WriteOut();
}

SaveStore& SaveStore::Current() {
    if (!g_current) {
        // Code that runs before the application picks a store still gets one that works.
        static std::unique_ptr<SaveStore> fallback = InMemory();
        return *fallback;
    }
    return *g_current;
}

void SaveStore::SetCurrent(SaveStore* store) { g_current = store; }

void SaveStore::SetRescueKeys(std::vector<std::string> keys) { RescueKeys() = std::move(keys); }

std::unique_ptr<SaveStore> SaveStore::InMemory() { return std::unique_ptr<SaveStore>(new SaveStore()); }

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SaveStore> store(new SaveStore());
    store->path_ = file;
    std::string problem;
    auto memoryOnly = [&store](const std::string& why, bool valuesRead = false) {
        store->FallBackToMemory(why, valuesRead);
        return std::move(store);
    };
    if (!store->OpenDb(problem)) return memoryOnly(problem);

    Reading reading = store->Read();
    for (int i = 0; i < kOpenBusyTries && !reading.usable && IsBusy(sqlite3_errcode(store->db_.get())); ++i)
        reading = store->Read();
    if (!reading.usable) return memoryOnly(reading.problem);
    if (!reading.damaged) {
        store->values_ = std::move(reading.values);
        bool prepared = store->Prepare(problem);
        for (int i = 0; i < kOpenBusyTries && !prepared && IsBusy(sqlite3_errcode(store->db_.get())); ++i)
            prepared = store->Prepare(problem);
        if (prepared) {
            sqlite3_busy_timeout(store->db_.get(), kPlayBusyMs);
            return store;
        }
        if (!IsDamage(sqlite3_errcode(store->db_.get()))) return memoryOnly(problem, true);
        reading.values = std::move(store->values_);
        reading.damaged = true;
        reading.problem = problem;
    }

    // Damaged: what could be read lives on in a fresh save; the file itself is kept as evidence.
    store->upsert_.reset();
    store->db_.reset();
    store->values_ = std::move(reading.values);
    const std::string kept = "kept " + Rows(store->values_.size()) + ", dropped " + Rows(reading.dropped);
    std::error_code ec;
    const std::filesystem::path aside = store->MoveAside(ec);
    if (ec) {
        LogError("The save file " + file.string() + " is damaged (" + reading.problem + ") and could not be moved aside (" +
                 ec.message() + "); " + kept + " in memory, where this session's progress stays");
        return store;
    }
    if (!store->OpenDb(problem) || !store->Prepare(problem) || !store->CopyIn(problem)) {
        store->upsert_.reset();
        store->db_.reset();
        LogError("The save file " + file.string() + " is damaged (" + reading.problem + "); it was moved to " +
                 aside.string() + ", but a fresh save cannot be written (" + problem + "); " + kept +
                 " in memory, where this session's progress stays");
        store->KeepRescued(aside);
        return store;
    }
    LogError("The save file " + file.string() + " is damaged (" + reading.problem + "); it was moved to " + aside.string() +
             " and a fresh save was started: " + kept);
    store->KeepRescued(aside);
    return store;
}

bool SaveStore::OpenDb(std::string& problem) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db_.reset();
        return false;
    }
    sqlite3_busy_timeout(raw, kOpenBusyMs);
    sqlite3_extended_result_codes(raw, 1);
    // SQLite falls back to reading a file it may not write; every write would then fail for good.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        problem = "it can only be read";
        db_.reset();
        return false;
    }
    return true;
}

// The file could not be opened for writing. What it holds is read without writing anything (no
// journal can be made in a read-only folder, so at worst as it stands on the disk), and the game
// goes on from it in memory. Only a file read whole, or no file at all, is written again later:
// the session's changes then land on exactly what was read, never fresh defaults over a save
// that could not be read.
void SaveStore::FallBackToMemory(const std::string& why, bool valuesRead) {
    upsert_.reset();
    db_.reset();
    std::error_code ec;
    const bool exists = std::filesystem::exists(path_, ec) || ec;
    bool clean = !exists || valuesRead;
    std::string problem;
    bool read = !exists || valuesRead;
    if (!read) {
        values_.clear();
        read = ReadOnly(clean, problem);
    }
    reopenable_ = read && clean;
    failing_ = true;
    retryDelay_ = kFirstRetrySeconds;
    Schedule(retryDelay_);
    std::string what = "Cannot write the save file " + path_.string() + " (" + why + "); ";
    if (!exists)
        what += "this session's progress is kept in memory until the file can be made";
    else if (reopenable_)
        what += "the game goes on from the save as it stands (" + Rows(values_.size()) +
                "), keeping this session's progress in memory until the file takes writes";
    else if (read)
        what += "only part of it could be read (" + problem + "; " + Rows(values_.size()) +
                "); this session's progress is kept in memory only and the file is left as it is";
    else
        what += "nor read it (" + problem + "); this session's progress is kept in memory only and the file is left as it is";
    LogError(what);
}

// Reads the file through a read-only connection: first with its journal, then (where the journal
// cannot be opened, as in a read-only folder) the main file alone.
bool SaveStore::ReadOnly(bool& clean, std::string& problem) {
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = "file:" + UriPath(path_) + mode;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) {
            problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            db_.reset();
            continue;
        }
        sqlite3_busy_timeout(raw, kOpenBusyMs);
        sqlite3_extended_result_codes(raw, 1);
        DistrustSchema(raw);
        Reading reading = Read();
        db_.reset();
        if (!reading.usable) {
            problem = reading.problem;
            continue;
        }
        values_ = std::move(reading.values);
        clean = !reading.damaged;
        problem = reading.problem;
        return true;
    }
    return false;
}

bool SaveStore::Reopen(std::string& problem) {
    if (!OpenDb(problem)) return false;
    if (!Prepare(problem)) {
        upsert_.reset();
        db_.reset();
        return false;
    }
    sqlite3_busy_timeout(db_.get(), kPlayBusyMs);
    return true;
}

SaveStore::Reading SaveStore::Read() {
    Reading reading;
    bool hasSave = false;
    std::string foreign;  // why the schema is not ours alone; empty when it is
    if (!ReadSchema(reading, hasSave, foreign)) return reading;
    if (!hasSave) {
        if (!foreign.empty()) {
            reading.problem = foreign;
            reading.damaged = true;
        }
        return reading;  // otherwise a new file: nothing to read yet
    }

    Stmt all = RowQuery("SELECT key, type, value FROM save", reading);
    const bool whole = all && ReadRows(all.get(), reading, false);
    if (!whole && reading.usable) ReadAroundDamage(reading);
    if (!reading.usable) return reading;
    if (!whole) {
        reading.damaged = true;
    } else if (!foreign.empty()) {
        reading.problem = foreign;
        reading.damaged = true;
    } else if (reading.dropped > 0) {
        reading.problem = Rows(reading.dropped) + " without a valid key, type or value";
        reading.damaged = true;
    }
    return reading;
}

// Our file holds one thing, our table. Anything else in its schema (a trigger that rewrites or
// deletes what the game writes, a view where the table belongs, an index, a table of something
// else) makes it a file to rescue rows from, never one to write to. False when the schema itself
// cannot be read.
bool SaveStore::ReadSchema(Reading& reading, bool& hasSave, std::string& foreign) {
    sqlite3* db = db_.get();
    // Reading the schema is the first touch of the file: random bytes fail here.
    sqlite3_stmt* s = nullptr;
    int r = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &s, nullptr);
    Stmt schema(s);
    bool ours = false, otherTables = false;
    std::string other;
    while (r == SQLITE_OK || r == SQLITE_ROW) {
        r = sqlite3_step(s);
        if (r != SQLITE_ROW) break;
        const std::string type = Text(s, 0), name = Text(s, 1);
        // An index SQLite makes for a table's own constraint has no SQL: it goes with its table.
        if (sqlite3_column_type(s, 2) == SQLITE_NULL && type == "index") continue;
        if (!otherTable_.empty() && type == "table" && name == otherTable_) continue;
        if (name == "save" && (type == "table" || type == "view")) {
            hasSave = true;
            ours = type == "table" && Text(s, 2) == kSchema;
            if (type == "view" && other.empty()) other = "its save is a view, not a table";
        } else if (type == "table") {
            otherTables = true;
        } else if (other.empty()) {
            other = "it holds a " + type + " \"" + name + "\" that a save does not";
        }
    }
    if (r != SQLITE_DONE) {
        reading.problem = sqlite3_errmsg(db);
        reading.damaged = IsDamage(r);
        reading.usable = reading.damaged;
        return false;
    }
    if (otherTables)
        foreign = "it holds tables that are not a save";
    else if (!other.empty())
        foreign = other;
    else if (hasSave && !ours)
        foreign = "its save table has another layout";
    return true;
}

// A query over the save's rows, or none when the table cannot be read that way (it lacks key,
// type and value columns, and nothing in it reads as a save).
SaveStore::Stmt SaveStore::RowQuery(const char* sql, Reading& reading) {
    sqlite3* db = db_.get();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) return Stmt(s);
    const int rc = sqlite3_extended_errcode(db);
    if (reading.problem.empty()) reading.problem = sqlite3_errmsg(db);
    if (!IsDamage(rc) && (rc & 0xff) != SQLITE_ERROR) reading.usable = false;
    return nullptr;
}

// Adds the valid rows of one scan to `reading` and counts the others; true when the scan ran to
// its end. A scan that fails keeps what it read. With `stopAtSeen` it ends at a key an earlier
// scan reached: that scan read on from there.
bool SaveStore::ReadRows(sqlite3_stmt* s, Reading& reading, bool stopAtSeen) {
    int r;
    while ((r = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = Text(s, 0);
        if (stopAtSeen && reading.seen.count(key)) break;
        reading.seen.insert(key);
        // Without a unique key a table can hold a key twice; the later row is the later write.
        if (auto row = ValidRow(s))
            reading.values.insert_or_assign(std::move(row->first), std::move(row->second));
        else
            ++reading.dropped;
    }
    const bool whole = r == SQLITE_ROW || r == SQLITE_DONE;
    if (!whole) {
        if (reading.problem.empty()) reading.problem = sqlite3_errmsg(db_.get());
        if (!IsDamage(r)) reading.usable = false;
    }
    sqlite3_reset(s);
    return whole;
}

// A damaged page ends a scan, and every later scan that meets it. The rows beyond it are
// reached by seeking them by key: from the far end, and from each key the game writes, reading
// on both ways from each until the damage or rows already read.
void SaveStore::ReadAroundDamage(Reading& reading) {
    if (Stmt down = RowQuery("SELECT key, type, value FROM save ORDER BY key DESC", reading))
        ReadRows(down.get(), reading, true);
    Stmt up = RowQuery("SELECT key, type, value FROM save WHERE key >= ?1 ORDER BY key", reading);
    Stmt below = RowQuery("SELECT key, type, value FROM save WHERE key < ?1 ORDER BY key DESC", reading);
    if (!up || !below) return;
    for (const std::string& key : RescueKeys()) {
        if (!reading.usable) return;
        if (reading.seen.count(key)) continue;
        for (sqlite3_stmt* s : {up.get(), below.get()}) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ReadRows(s, reading, true);
        }
    }
}

bool SaveStore::Prepare(std::string& problem) {
    sqlite3* db = db_.get();
    char* err = nullptr;
    // WAL with NORMAL sync: each write is one append to the journal, and a committed write
    // survives the process being killed (the OS keeps the bytes); only a power cut can lose
    // the last writes, never the file.
    // The journal is copied into the file every 64 pages and then cut back to 256 KiB, so it
    // stays small on a phone however long the game runs.
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory and WAL's shared-memory index has nothing to map.
    // A rollback journal is gone again once a write commits, so the file alone is the save and
    // each copy into the page's storage (PersistentFiles) carries one whole committed state.
    const char* setup = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = NORMAL;";
#else
    const char* setup =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 64; "
        "PRAGMA journal_size_limit = 262144;";
#endif
    const std::string create = std::string(kSchema).replace(0, 12, "CREATE TABLE IF NOT EXISTS");
    if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK ||
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        problem = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &s, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        return false;
    }
    upsert_.reset(s);
    return true;
}

// Writes the rows rescued from a damaged file into the fresh one, all or none.
bool SaveStore::CopyIn(std::string& problem) {
    sqlite3* db = db_.get();
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = Store(it->first, it->second);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        problem = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (ok) PersistentFiles::Changed();
    return ok;
}

// The history keeps what a rescue saved: a snapshot of the fresh save, which holds exactly the
// rows that could be read, taken before play changes it; or, where no fresh save could be
// written, the damaged file itself, moved aside and no longer open.
void SaveStore::KeepRescued(const std::filesystem::path& aside) const {
    SaveHistory history(path_.parent_path());
    if (db_)
        history.Take(*this, SaveHistory::kRescue);
    else
        history.KeepDamaged(aside);
}

// Moves the file and its journal beside it, under a name no earlier rescue has taken.
std::filesystem::path SaveStore::MoveAside(std::error_code& ec) const {
    std::string stamp = Clock::UtcNow().ToIsoString();
    for (char& c : stamp)
        if (c == ':') c = '-';
    std::filesystem::path base = path_;
    base += ".damaged-" + stamp;
    std::filesystem::path aside = base;
    std::error_code probe;
    for (int i = 1; std::filesystem::exists(aside, probe); ++i) {
        aside = base;
        aside += "-" + std::to_string(i);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) return aside;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_, sideAside = aside;
        side += suffix;
        sideAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
    }
    return aside;
}

float SaveStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const auto n = NumberIn(it->second))
        if (const auto f = AsFloat(*n)) return *f;
    Unreadable(key, it->second, Type::Float);
    return fallback;
}

int SaveStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const auto n = NumberIn(it->second))
        if (const auto i = AsInt(*n)) return *i;
    Unreadable(key, it->second, Type::Int);
    return fallback;
}

std::string SaveStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    Unreadable(key, it->second, Type::String);
    return fallback;
}

// The reader gets its fallback and the game's next write of the key replaces the value, so the
// log keeps what it was, once per key.
void SaveStore::Unreadable(const std::string& key, const Value& value, Type wanted) const {
    if (!unreadable_.insert(key).second) return;
    std::string shown;
    if (const float* f = std::get_if<float>(&value))
        shown = NumberFormat::Float(*f);
    else if (const int* i = std::get_if<int>(&value))
        shown = std::to_string(*i);
    else
        shown = "\"" + std::get<std::string>(value) + "\"";
    LogWarning("The save holds \"" + key + "\" as the " + TypeName(TypeOf(value)) + " " + shown + ", which is no " +
               TypeName(wanted) + "; the game takes the default, and its next write of the key replaces it");
}

bool SaveStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SaveStore::SetFloat(const std::string& key, float value) {
    Replacing(key, Type::Float);
    Write(key, value);
}
void SaveStore::SetInt(const std::string& key, int value) {
    Replacing(key, Type::Int);
    Write(key, value);
}
void SaveStore::SetString(const std::string& key, const std::string& value) {
    Replacing(key, Type::String);
    Write(key, value);
}

void SaveStore::SetStringSoon(const std::string& key, const std::string& value) {
    Replacing(key, Type::String);
    Write(key, value, true);
}

// A write of another type over a value that the game could not have read as that type (a key
// set without being read first) loses it: the log keeps it.
void SaveStore::Replacing(const std::string& key, Type type) const {
    auto it = values_.find(key);
    if (it == values_.end() || TypeOf(it->second) == type) return;
    if (type != Type::String)
        if (const auto n = NumberIn(it->second); n && (type == Type::Float ? AsFloat(*n).has_value() : AsInt(*n).has_value()))
            return;
    Unreadable(key, it->second, type);
}

void SaveStore::Write(const std::string& key, const Value& value, bool soon) {
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        // The file cannot hold it, and a wrong number would be worse than the last good one.
        if (refused_.insert(key).second)
            LogError("Not saving \"" + key + "\": " + NumberFormat::Float(*f) + " is not a number the save can keep; it keeps " +
                     (HasKey(key) ? "its previous value" : "no value"));
        return;
    }
    refused_.erase(key);
    // The file holds it already: at rest, the periodic saves cost no journal at all.
    if (!transaction_ && db_ && !failing_ && !unsaved_.count(key)) {
        auto it = values_.find(key);
        if (it != values_.end() && SameValue(it->second, value)) return;
    }
    if (transaction_) RememberBefore(key);
    values_[key] = value;
    if (!db_) {
        if (!reopenable_) return;
        unsaved_.insert(key);
        if (!transaction_) WriteWaiting();
        return;
    }
    if (transaction_) {
        if (transaction_->failed) return;
        if (Store(key, value)) return;
        // The transaction's end rolls back and reports; the file stays open for the next one.
        transaction_->failed = true;
        transaction_->problem = sqlite3_errmsg(db_.get());
        return;
    }
    const bool waiting = !unsaved_.empty();
    unsaved_.insert(key);
    if (!soon && !failing_) {
        WriteOut();
    } else if (soon && !waiting && !failing_) {
        Schedule(kSoonSeconds);
    } else {
        WriteWaiting();
    }
}

bool SaveStore::Store(const std::string& key, const Value& value) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, TypeName(TypeOf(value)), -1, SQLITE_STATIC);
    if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    else if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int64(s, 3, *i);
    else {
        const std::string& str = std::get<std::string>(value);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

// The file stays open: a full disk or a busy file usually takes writes again soon, and the
// values wait in memory, one line said, until a retry gets them in.
void SaveStore::WriteFailed(const std::string& what) {
    if (!failing_)
        LogError("Cannot write the save file " + path_.string() + " (" + what + "); " + Changes(unsaved_.size()) +
                 (unsaved_.size() == 1 ? " waits" : " wait") + " in memory, saved as soon as the file takes writes again");
    failing_ = true;
    retryDelay_ = retryDelay_ <= 0.0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2.0, kLastRetrySeconds);
    Schedule(retryDelay_);
}

bool SaveStore::Due() const {
    const std::int64_t now = Clock::UtcNow().ticks;
    // A clock set back (by the player, or a test) must not put the next try off for good.
    return now >= dueTicks_ || dueTicks_ - now > TimeSpan::FromSeconds(kLastRetrySeconds).ticks;
}

void SaveStore::Schedule(double seconds) { dueTicks_ = Clock::UtcNow().ticks + TimeSpan::FromSeconds(seconds).ticks; }

void SaveStore::WriteWaiting() {
    if (transaction_ || (db_ ? unsaved_.empty() : !reopenable_)) return;
    if (Due()) WriteOut();
}

bool SaveStore::Flush() {
    if (transaction_) return false;
    if (db_ ? !unsaved_.empty() : reopenable_) WriteOut();
    if (Unsaved())
        LogError("Closing with progress the save file " + path_.string() + " did not take: it is lost when the game ends");
    return !Unsaved();
}

// Writes every waiting value; without a file open, first opens it again and writes every value
// kept, so a file that was replaced or made meanwhile ends up holding the whole game.
bool SaveStore::WriteOut() {
    std::string problem;
    if (!db_) {
        if (!Reopen(problem)) {
            WriteFailed(problem);
            return false;
        }
        for (const auto& entry : values_) unsaved_.insert(entry.first);
    }
    bool damaged = false;
    if (!StoreUnsaved(problem, damaged) && !(damaged && StartAfresh(problem))) {
        WriteFailed(problem);
        return false;
    }
    Saved();
    return true;
}

// A page that no read touched can still turn out damaged at a write, and no retry would ever get
// past it: the file goes aside as a damaged one found at the start does, and every value the game
// holds starts a fresh save.
bool SaveStore::StartAfresh(const std::string& damage) {
    upsert_.reset();
    db_.reset();
    std::error_code ec;
    const std::filesystem::path aside = MoveAside(ec);
    std::string problem;
    if (ec || !OpenDb(problem) || !Prepare(problem) || !CopyIn(problem)) {
        upsert_.reset();
        db_.reset();
        LogError("The save file " + path_.string() + " turned out damaged at a write (" + damage + ") and no fresh save could be started (" +
                 (ec ? ec.message() : problem) + "); the game's values wait in memory");
        return false;
    }
    sqlite3_busy_timeout(db_.get(), kPlayBusyMs);
    LogError("The save file " + path_.string() + " turned out damaged at a write (" + damage + "); it was moved to " + aside.string() +
             " and a fresh save was started with all " + Rows(values_.size()));
    KeepRescued(aside);
    return true;
}

void SaveStore::Saved() {
    PersistentFiles::Changed();
    if (failing_) LogInfo("The save file " + path_.string() + " takes writes again: " + Changes(unsaved_.size()) + " saved");
    unsaved_.clear();
    failing_ = false;
    retryDelay_ = 0.0;
    if (afterSave_) afterSave_();
}

// One autocommit for a single value, one transaction for several.
bool SaveStore::StoreUnsaved(std::string& problem, bool& damaged) {
    sqlite3* db = db_.get();
    const bool group = unsaved_.size() > 1;
    bool ok = !group || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) ok = StoreEachUnsaved();
    if (ok && group) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        problem = sqlite3_errmsg(db);
        damaged = IsDamage(sqlite3_extended_errcode(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

bool SaveStore::StoreEachUnsaved() {
    for (const std::string& key : unsaved_) {
        auto it = values_.find(key);  // a key a refused group made is gone again
        if (it != values_.end() && !Store(key, it->second)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- transactions

SaveStore::Transaction::Transaction(SaveStore& store) : store_(store) { store_.BeginTransaction(); }

SaveStore::Transaction::~Transaction() {
    if (!finished_) store_.EndTransaction(false);
}

bool SaveStore::Transaction::Commit() {
    if (finished_) return false;
    finished_ = true;
    return store_.EndTransaction(true);
}

void SaveStore::BeginTransaction() {
    if (transaction_) {
        ++transaction_->depth;
        return;
    }
    transaction_ = OpenTransaction{};
    transaction_->depth = 1;
    if (!db_) return;
    // IMMEDIATE takes the write lock now, so a file another process holds fails here rather
    // than halfway through the group.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        transaction_->failed = true;
        transaction_->problem = sqlite3_errmsg(db_.get());
    }
}

void SaveStore::RememberBefore(const std::string& key) {
    if (transaction_->before.count(key)) return;
    auto it = values_.find(key);
    transaction_->before[key] = it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
}

bool SaveStore::EndTransaction(bool commit) {
    OpenTransaction& t = *transaction_;
    if (!commit) t.failed = true;  // an inner scope given up gives up the whole group
    if (--t.depth > 0) return !t.failed;

    // Values still waiting for the file go in with the group, which a file taking writes again
    // then saves too.
    if (db_ && !t.failed && !StoreEachUnsaved()) {
        t.failed = true;
        t.problem = sqlite3_errmsg(db_.get());
    }
    if (db_ && !t.failed && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        t.failed = true;
        t.problem = sqlite3_errmsg(db_.get());
    }
    const bool kept = !t.failed;
    if (kept && db_) Saved();
    if (!kept) {
        // A failed COMMIT may already have ended the transaction on its own.
        if (db_ && !sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : t.before) {
            if (value)
                values_[key] = *value;
            else
                values_.erase(key);
        }
        if (!t.problem.empty())
            LogError("Cannot write the save file " + path_.string() + " (" + t.problem +
                     "); the change was not made");
    }
    transaction_.reset();
    return kept;
}

bool SaveStore::SetRefuseWrites(bool refuse) {
    if (!db_) return false;
    return sqlite3_exec(db_.get(), refuse ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
}

std::vector<SaveStore::Entry> SaveStore::All() const {
    std::vector<Entry> out;
    for (const auto& [key, value] : values_) out.push_back({key, TypeOf(value), value});
    return out;
}

const char* SaveStore::TableSql() { return kSchema; }

void SaveStore::DistrustSchema(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

const char* SaveStore::TypeName(Type type) {
    switch (type) {
        case Type::Float: return "float";
        case Type::Int: return "int";
        default: return "string";
    }
}

std::string SaveStore::Dump() const {
    std::string out;
    for (const auto& e : All()) {
        out += e.key;
        out += '\t';
        out += TypeName(e.type);
        out += '\t';
        if (const float* f = std::get_if<float>(&e.value))
            out += NumberFormat::Float(*f);
        else if (const int* i = std::get_if<int>(&e.value))
            out += std::to_string(*i);
        else
            out += std::get<std::string>(e.value);
        out += '\n';
    }
    return out;
}

// ---------------------------------------------------------------- copies

bool SaveStore::BackupTo(const std::filesystem::path& file, std::string& problem) const {
    if (!db_) {
        problem = "the save file is not open";
        return false;
    }
    std::filesystem::path part = file;
    part += ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db copy(raw);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db_.get(), "main");
        if (!backup) {
            rc = sqlite3_errcode(raw);
        } else {
            // All at once: the save is small, and a step that stopped halfway would let a write in.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // The copy takes the save's write-ahead mode with its pages; as a file of its own it needs
    // none, and a reader that may not write beside it could not open it otherwise.
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        copy.reset();
        std::filesystem::remove(part, ec);
        return false;
    }
    copy.reset();
    std::filesystem::rename(part, file, ec);
    if (ec) {
        problem = ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

bool SaveStore::ReplaceAll(std::map<std::string, Value> values, std::string& problem) {
    if (transaction_) {
        problem = "a change to the save is under way";
        return false;
    }
    if (!db_) {
        problem = "the save file cannot be written";
        return false;
    }
    sqlite3* db = db_.get();
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "DELETE FROM save", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = values.begin(); ok && it != values.end(); ++it) ok = Store(it->first, it->second);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        problem = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    values_ = std::move(values);
    unsaved_.clear();
    refused_.clear();
    unreadable_.clear();
    Saved();
    return true;
}

std::optional<std::map<std::string, SaveStore::Value>> SaveStore::ReadFile(const std::filesystem::path& file,
                                                                          std::string& problem,
                                                                          const std::string& otherTable) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "there is no such file";
        return std::nullopt;
    }
    SaveStore reader;
    reader.path_ = file;
    reader.otherTable_ = otherTable;
    bool clean = false;
    if (!reader.ReadOnly(clean, problem)) return std::nullopt;
    if (!clean) {
        if (problem.empty()) problem = "it is not a whole save";
        return std::nullopt;
    }
    problem.clear();
    return std::move(reader.values_);
}

}  // namespace engine
