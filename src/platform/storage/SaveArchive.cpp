/*
 * Writes the store's rows to a portable SQLite file and reads such a file back, with Checksum
 * computed on both sides to tie the two together. Write gathers the rows into a map, hashes them,
 * fills a part file beside the target in one transaction and renames it into place. Read goes from
 * the outermost doubt inward: the file, its pages, the game's mark, the format, then the rows and
 * their sum; the first failure settles the refusal. Read hands the rows back and leaves putting
 * them into a store to the caller.
 */
#include "platform/storage/SaveArchive.h"

#include <sodium.h>
#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

// sqlite3_close_v2 puts the close off while a statement is still open, so a Stmt that outlives its
// Db does no harm.
struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

constexpr const char* kMetaSql = "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// Eight bytes, lowest first, whatever the machine's byte order or size_t, so every device gets the
// same sum: 300 goes in as 2C 01 and six zero bytes.
void AddLength(crypto_hash_sha256_state& state, std::size_t n) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(n) >> (8 * i));
    crypto_hash_sha256_update(&state, bytes, sizeof bytes);
}

// The length in front marks where a text ends; without it "ab" then "c" would hash the same as "a"
// then "bc".
void AddText(crypto_hash_sha256_state& state, const std::string& text) {
    AddLength(state, text.size());
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void AddWord(crypto_hash_sha256_state& state, std::uint32_t word) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
    crypto_hash_sha256_update(&state, bytes, sizeof bytes);
}

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so `a` and `b` must live until
// the step is done. A temporary argument such as std::to_string(kFormat) does, as it lasts to the
// end of the calling expression.
bool Insert(sqlite3* db, const char* sql, const std::string& a, const std::string& b) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Stmt s(raw);
    sqlite3_bind_text(raw, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(raw, 2, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
    return sqlite3_step(raw) == SQLITE_DONE;
}

bool WriteRows(sqlite3* db, const std::map<std::string, SaveStore::Value>& values) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3)", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Stmt s(raw);
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // The variant's index is taken as the Type, so the alternatives of Value and the enum must
        // keep the same order.
        sqlite3_bind_text(raw, 2, SaveStore::TypeName(static_cast<SaveStore::Type>(value.index())), -1, SQLITE_STATIC);
        if (const float* f = std::get_if<float>(&value))
            sqlite3_bind_double(raw, 3, static_cast<double>(*f));
        else if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int64(raw, 3, *i);
        else
            sqlite3_bind_text(raw, 3, std::get<std::string>(value).data(), static_cast<int>(std::get<std::string>(value).size()),
                              SQLITE_STATIC);
        if (sqlite3_step(raw) != SQLITE_DONE) return false;
        // A statement that has been stepped takes no new bindings until it is reset. All three
        // parameters are bound again for each row, so no old value carries over.
        sqlite3_reset(raw);
    }
    return true;
}

SaveArchive::Reading Refused(SaveArchive::Refusal refusal, std::string detail) {
    SaveArchive::Reading r;
    r.refusal = refusal;
    r.detail = std::move(detail);
    return r;
}

// An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, or 3 * 256
// + 11, and 11 is SQLITE_CORRUPT.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

}  // namespace

std::string SaveArchive::Checksum(const std::map<std::string, SaveStore::Value>& values) {
    // sodium_init gives 1 when it has run before, so only a negative result is a failure. The
    // empty text returned then is what Write takes as "no sum".
    if (sodium_init() < 0) return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    AddText(state, kGame);
    // This is the constant, not the format a file names. While kFormat is 1, Read lets only format
    // 1 through and the two agree; raising it changes the sum of every save.
    AddWord(state, kFormat);
    AddLength(state, values.size());
    for (const auto& [key, value] : values) {
        AddText(state, key);
        // The type goes in before the value: an int 0 and a float 0.0 are both four zero bytes and
        // would otherwise hash alike.
        AddWord(state, static_cast<std::uint32_t>(value.index()));
        if (const float* f = std::get_if<float>(&value))
            AddWord(state, std::bit_cast<std::uint32_t>(*f));
        else if (const int* i = std::get_if<int>(&value))
            AddWord(state, static_cast<std::uint32_t>(*i));
        else
            AddText(state, std::get<std::string>(value));
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    // Two hex digits a byte and the closing null: 32 bytes need 65 characters.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool SaveArchive::Write(const SaveStore& store, const fs::path& file, std::string& problem) {
    std::map<std::string, SaveStore::Value> values;
    // The map gives the key order the sum depends on, and both the sum and the written rows come
    // from it, so they describe the same state.
    for (SaveStore::Entry& e : store.All()) values.emplace(std::move(e.key), std::move(e.value));
    const std::string sum = Checksum(values);
    if (sum.empty()) {
        problem = "no check sum can be made";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The part file lies in the target's own folder, so the rename at the end stays within one
    // file system.
    fs::path part = file;
    part += ".part";
    // A part left by a run that was cut off may already hold the tables, and CREATE TABLE would
    // then fail.
    fs::remove(part, ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(part.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    // The chain stops at the first step that fails, so the connection's message below still speaks
    // of that step.
    const bool ok = rc == SQLITE_OK && Exec(raw, "BEGIN") && Exec(raw, SaveStore::TableSql()) && Exec(raw, kMetaSql) &&
                    WriteRows(raw, values) &&
                    Insert(raw, "INSERT INTO meta (name, value) VALUES (?1, ?2)", "game", kGame) &&
                    Insert(raw, "INSERT INTO meta (name, value) VALUES (?1, ?2)", "format", std::to_string(kFormat)) &&
                    Insert(raw, "INSERT INTO meta (name, value) VALUES (?1, ?2)", "sha256", sum) && Exec(raw, "COMMIT");
    if (!ok) {
        // The message belongs to the connection and must be copied before the close. `raw` is null
        // when SQLite could not even allocate a connection; then only the code is left to explain
        // it.
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db.reset();
        fs::remove(part, ec);
        return false;
    }
    // The connection is closed before the file is moved, and a failed rename leaves an earlier
    // file at the target as it was.
    db.reset();
    fs::rename(part, file, ec);
    if (ec) {
        problem = ec.message();
        fs::remove(part, ec);
        return false;
    }
    return true;
}

SaveArchive::Reading SaveArchive::Read(const fs::path& file) {
    std::error_code ec;
    // A folder at this path, or a path that cannot be looked at, counts as missing too; the error
    // code keeps the test from throwing.
    if (!fs::is_regular_file(file, ec)) return Refused(Refusal::Missing, "there is no such file");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return Refused(Refusal::Damaged, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);
    SaveStore::DistrustSchema(raw);

    // Every page, before anything in it is believed: a file cut short fails here.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &s, nullptr);
    Stmt check(s);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    // SQLite opens a file without looking into it, so a file of another sort is found out here, at
    // the first statement that reads it.
    if ((rc & 0xff) == SQLITE_NOTADB) return Refused(Refusal::Foreign, "it is no SQLite file");
    if (rc != SQLITE_ROW) return Refused(Refusal::Damaged, sqlite3_errmsg(raw));
    // A sound file gives the single row "ok"; otherwise the first row names a problem, and that
    // one is enough for the refusal.
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (verdict != "ok") return Refused(Refusal::Damaged, verdict);
    check.reset();

    rc = sqlite3_prepare_v2(raw, "SELECT name, value FROM meta", -1, &s, nullptr);
    // A sound database without a meta table fails here with a plain error and is foreign; a damage
    // code means the file broke while its schema was read.
    if (rc != SQLITE_OK)
        return IsDamage(sqlite3_extended_errcode(raw)) ? Refused(Refusal::Damaged, sqlite3_errmsg(raw))
                                                       : Refused(Refusal::Foreign, "it holds no game's mark");
    Stmt metaRows(s);
    std::map<std::string, std::string> meta;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (name && value) meta[name] = value;
    }
    if (rc != SQLITE_DONE) return Refused(Refusal::Damaged, sqlite3_errmsg(raw));
    metaRows.reset();
    // This connection ends here; the rows are read through SaveStore::ReadFile, which gets the
    // path.
    db.reset();
    if (meta["game"] != kGame) return Refused(Refusal::Foreign, "it is marked as another program's (\"" + meta["game"] + "\")");
    const std::string& formatText = meta["format"];
    int format = 0;
    const auto [end, err] = std::from_chars(formatText.data(), formatText.data() + formatText.size(), format);
    // The whole text must be a number: "1x" parses as 1 but stops before the x, and a missing
    // format or one too big for an int gives an error.
    if (err != std::errc() || end != formatText.data() + formatText.size() || format < 1)
        return Refused(Refusal::Damaged, "its format \"" + formatText + "\" is no version number");
    if (format > kFormat)
        return Refused(Refusal::Newer, "format " + formatText + "; this version of the game reads format " + std::to_string(kFormat));

    std::string problem;
    auto values = SaveStore::ReadFile(file, problem, "meta");
    if (!values) return Refused(Refusal::Damaged, problem);
    // quick_check finds broken pages, not a changed value in a sound one; the sum over the rows
    // does.
    if (Checksum(*values) != meta["sha256"]) return Refused(Refusal::Damaged, "its check sum does not match its rows");
    Reading r;
    r.values = std::move(*values);
    return r;
}

std::string SaveArchive::Explain(const fs::path& file, const Reading& reading) {
    const std::string name = file.string();
    // There is no default case, so a compiler that warns of unhandled enum values points here when
    // a Refusal is added.
    switch (reading.refusal) {
        case Refusal::None: return name + " holds a whole Turtle Pet save";
        case Refusal::Missing: return "there is no file " + name;
        case Refusal::Damaged: return name + " is damaged (" + reading.detail + "); nothing was changed";
        case Refusal::Foreign: return name + " is not a Turtle Pet save (" + reading.detail + "); nothing was changed";
        case Refusal::Newer:
            return name + " was made by a newer version of Turtle Pet (" + reading.detail + "); nothing was changed";
    }
    return name;
}

}  // namespace engine
