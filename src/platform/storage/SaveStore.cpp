#include "platform/storage/SaveStore.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"

#include <sqlite3.h>

#include <cassert>
#include <system_error>

namespace engine {
namespace {

SaveStore* g_current = nullptr;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('float', 'int', 'string')),"
    " value NOT NULL) WITHOUT ROWID";

SaveStore::Type TypeOf(const SaveStore::Value& v) { return static_cast<SaveStore::Type>(v.index()); }

// A name beside the damaged file that no earlier rescue has taken.
std::filesystem::path AsidePath(const std::filesystem::path& file) {
    std::string stamp = Clock::UtcNow().ToIsoString();
    for (char& c : stamp)
        if (c == ':') c = '-';
    std::filesystem::path base = file;
    base += ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(candidate, ec); ++i) {
        candidate = base;
        candidate += "-" + std::to_string(i);
    }
    return candidate;
}

}  // namespace

void SaveStore::DbDeleter::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SaveStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SaveStore::~SaveStore() {
    if (g_current == this) g_current = nullptr;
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

std::unique_ptr<SaveStore> SaveStore::InMemory() { return std::unique_ptr<SaveStore>(new SaveStore()); }

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SaveStore> store(new SaveStore());
    store->path_ = file;
    std::string problem;
    bool damaged = false;
    if (store->OpenFile(problem, damaged) && store->Load(problem)) return store;

    store->db_.reset();
    store->upsert_.reset();
    store->values_.clear();
    if (damaged) {
        const std::filesystem::path aside = AsidePath(file);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file, sideAside = aside;
            side += suffix;
            sideAside += suffix;
            std::error_code ignored;
            if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
        }
        if (ec) {
            LogError("The save file " + file.string() + " is unreadable (" + problem + ") and could not be moved aside (" +
                     ec.message() + "); this session's progress is kept in memory only");
            return store;
        }
        LogError("The save file " + file.string() + " is unreadable (" + problem + "); it was moved to " + aside.string() +
                 " and a fresh save was started");
        if (store->OpenFile(problem, damaged) && store->Load(problem)) return store;
        store->db_.reset();
        store->upsert_.reset();
        store->values_.clear();
    }
    LogError("Cannot write the save file " + file.string() + " (" + problem + "); this session's progress is kept in memory only");
    return store;
}

bool SaveStore::OpenFile(std::string& problem, bool& damaged) {
    damaged = false;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(raw, 2000);
    sqlite3_extended_result_codes(raw, 1);

    // Reading the schema is the first touch of the file: random bytes fail here.
    sqlite3_stmt* s = nullptr;
    int r = sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &s, nullptr);
    Stmt tables(s);
    bool foreign = false;
    bool hasSave = false;
    while (r == SQLITE_OK || r == SQLITE_ROW) {
        r = sqlite3_step(s);
        if (r != SQLITE_ROW) break;
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (name == "save")
            hasSave = true;
        else
            foreign = true;
    }
    if (r != SQLITE_DONE && r != SQLITE_OK) {
        problem = sqlite3_errmsg(raw);
        const int primary = r & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        return false;
    }
    tables.reset();
    if (foreign) {
        problem = "it holds tables that are not a save";
        damaged = true;
        return false;
    }
    char* err = nullptr;
    // WAL with NORMAL sync: each write is one append to the journal, and a committed write
    // survives the process being killed (the OS keeps the bytes); only a power cut can lose
    // the last writes, never the file.
    const char* setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
    if (sqlite3_exec(raw, setup, nullptr, nullptr, &err) != SQLITE_OK || (!hasSave && sqlite3_exec(raw, kSchema, nullptr, nullptr, &err) != SQLITE_OK)) {
        problem = err ? err : sqlite3_errmsg(raw);
        sqlite3_free(err);
        const int primary = sqlite3_errcode(raw) & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        return false;
    }
    s = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &s, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(raw);
        damaged = true;  // a table named save that is not ours
        return false;
    }
    upsert_.reset(s);
    return true;
}

bool SaveStore::Load(std::string& problem) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "SELECT key, type, value FROM save", -1, &s, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db_.get());
        return false;
    }
    Stmt query(s);
    int r;
    while ((r = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (type == "float")
            values_[key] = static_cast<float>(sqlite3_column_double(s, 2));
        else if (type == "int")
            values_[key] = static_cast<int>(sqlite3_column_int64(s, 2));
        else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            values_[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        }
    }
    if (r != SQLITE_DONE) {
        problem = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

float SaveStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

int SaveStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

std::string SaveStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool SaveStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SaveStore::SetFloat(const std::string& key, float value) { Write(key, value); }
void SaveStore::SetInt(const std::string& key, int value) { Write(key, value); }
void SaveStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void SaveStore::Write(const std::string& key, const Value& value) {
    if (transaction_) RememberBefore(key);
    values_[key] = value;
    if (!db_ || (transaction_ && transaction_->failed)) return;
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
    if (rc != SQLITE_DONE) {
        if (!transaction_) {
            WriteFailed(sqlite3_errmsg(db_.get()));
        } else if (!transaction_->failed) {
            // The transaction's end rolls back and reports; the file stays open for the next one.
            transaction_->failed = true;
            transaction_->problem = sqlite3_errmsg(db_.get());
        }
    }
}

void SaveStore::WriteFailed(const std::string& what) {
    LogError("Cannot write the save file " + path_.string() + " (" + what + "); this session's progress is kept in memory only");
    upsert_.reset();
    db_.reset();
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
    transaction_.emplace();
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

    if (db_ && !t.failed && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        t.failed = true;
        t.problem = sqlite3_errmsg(db_.get());
    }
    const bool kept = !t.failed;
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

}  // namespace engine
