#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <functional>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's persistent key-value store: 32-bit floats, 32-bit ints and strings under exact,
// case-sensitive keys. Absent keys read as 0, 0 and "". Every write is committed at once to one
// SQLite file (WAL journal) holding one table `save(key, type, value)`, so a value survives the
// process being killed right after the write.
//
// It never throws and never stops the game: a damaged or foreign file is moved aside (kept as
// evidence) and a fresh save starts with every row of it that could still be read. A write the
// file refuses (a full disk, another program holding it) stays in memory and is tried again with
// a back-off until the file takes it; a file that cannot be opened for writing (a read-only
// folder) is read as it stands, and the session's changes wait in memory for it. A float that is
// not finite is refused at the write, so it can never poison the file.
class SaveStore {
public:
    enum class Type { Float, Int, String };
    using Value = std::variant<float, int, std::string>;
    struct Entry {
        std::string key;
        Type type;
        Value value;
    };

    // Opens (or creates) the save file. Never fails: problems are logged and handled.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file);
    // A store that lives in memory only (tests).
    static std::unique_ptr<SaveStore> InMemory();
    // The keys the game writes. A damaged page hides the rows behind it from a scan, yet each of
    // them that SQLite can still find by its key is looked up by itself and rescued. The store
    // knows no keys of its own: the game hands them over before it opens its save.
    static void SetRescueKeys(std::vector<std::string> keys);

    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // The store the game uses; set by the application (and by tests).
    static SaveStore& Current();
    static void SetCurrent(SaveStore* store);

    // A number kept as another type reads as that number: an int as a float, a whole float within
    // range as an int, and a text that is wholly one number as either. A value that cannot be
    // read as the type asked for gives the fallback, with one warning naming the key.
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;

    void SetFloat(const std::string& key, float value);
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    // As SetString for every read at once, but the file may take it up to kSoonSeconds later,
    // with the next write: for a value rewritten many times a second (the time stamp), where a
    // kill may cost that last second but each commit would cost a page of journal.
    void SetStringSoon(const std::string& key, const std::string& value);
    static constexpr double kSoonSeconds = 1.0;

    // Every stored key in key order.
    std::vector<Entry> All() const;
    static const char* TypeName(Type type);
    // The statement that makes the save's table, as SQLite keeps it: a file of ours holds exactly it.
    static const char* TableSql();
    // "key<TAB>type<TAB>value" lines, as --dump-save prints them.
    std::string Dump() const;

    // False while no file is open for writing (the values are still kept in memory).
    bool Persistent() const { return db_ != nullptr; }
    // True while changes of this session cannot reach the save file (its last write failed, or it
    // could not be opened for writing): the game shows its "not saved" sign then.
    bool Unsaved() const { return !path_.empty() && (failing_ || !db_); }
    // Writes what waits in memory once its time has come: a retry after a failure (the back-off
    // grows from kFirstRetrySeconds to kLastRetrySeconds), or soon-written values. Costs nothing
    // when nothing waits; the game calls it every frame, so a scene that writes nothing (a paused
    // game) is still saved again.
    void WriteWaiting();
    // Writes whatever waits now, back-off or not (at exit). True when nothing is left unsaved.
    bool Flush();
    static constexpr double kFirstRetrySeconds = 0.5;
    static constexpr double kLastRetrySeconds = 8.0;
    const std::filesystem::path& Path() const { return path_; }

    // Writes that belong together (coins paid and the item bought) reach the file as one SQLite
    // transaction or not at all. Every Set on the store while one is open joins it, and reads see
    // the new values at once. Commit() writes them together; when any of them cannot be written,
    // or the scope ends without Commit(), the file and the values in memory are put back as they
    // were. A transaction opened inside another joins the outer one, whose Commit() decides.
    // A failed transaction keeps the file open: the next one may well succeed.
    class Transaction {
    public:
        explicit Transaction(SaveStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // True when every write is kept (on the file, or in memory for a store without one).
        [[nodiscard]] bool Commit();

    private:
        SaveStore& store_;
        bool finished_ = false;
    };

    // A copy of the save as it stands, made with SQLite's online backup from this store's own
    // connection (a copy of the file's bytes could catch a write halfway), into a file of its own
    // with no journal beside it. Written under a temporary name and renamed, so a copy cut off
    // leaves nothing that looks whole. False with the reason when the store keeps no open file.
    bool BackupTo(const std::filesystem::path& file, std::string& problem) const;
    // Replaces every value with `values`, on the file in one transaction and then in memory, or
    // changes nothing (false, with the reason).
    bool ReplaceAll(std::map<std::string, Value> values, std::string& problem);
    // The rows of the save table in another file of ours (a snapshot, an export), read strictly:
    // nothing, with the reason, unless the file is a whole, valid save. `otherTable` names one
    // more table the file may hold beside it.
    static std::optional<std::map<std::string, Value>> ReadFile(const std::filesystem::path& file, std::string& problem,
                                                               const std::string& otherTable = "");
    // A file from outside (an import, a copy) is read with its schema distrusted: no function of
    // a side effect from its views or triggers, pages checked as they are read.
    static void DistrustSchema(sqlite3* db);
    // Called after every write that reached the file (the save history's daily snapshot).
    void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

    // Makes the file refuse every write from now on, as a full or locked disk does, through
    // SQLite's own read-only switch (tests). False for a store that keeps no file.
    bool SetRefuseWrites(bool refuse);

private:
    struct DbDeleter {
        void operator()(sqlite3* db) const;
    };
    struct StmtDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Db = std::unique_ptr<sqlite3, DbDeleter>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

    // What reading a file found: the rows that could be read with a valid type, and whether the
    // file is a save of ours that can be used as it is.
    struct Reading {
        std::map<std::string, Value> values;
        std::set<std::string> seen;  // every key a scan reached, valid or not
        std::size_t dropped = 0;  // rows read whose key, type or value is not one we write
        bool damaged = false;     // anything short of our own table, whole and valid
        bool usable = true;       // false: the file could not be opened or read at all
        std::string problem;
    };

    SaveStore() = default;
    bool OpenDb(std::string& problem);
    Reading Read();
    bool ReadSchema(Reading& reading, bool& hasSave, std::string& foreign);
    Stmt RowQuery(const char* sql, Reading& reading);
    bool ReadRows(sqlite3_stmt* query, Reading& reading, bool stopAtSeen);
    void ReadAroundDamage(Reading& reading);
    void Unreadable(const std::string& key, const Value& value, Type wanted) const;
    void Replacing(const std::string& key, Type type) const;
    bool Prepare(std::string& problem);
    bool CopyIn(std::string& problem);
    void Write(const std::string& key, const Value& value, bool soon = false);
    bool Store(const std::string& key, const Value& value);
    void WriteFailed(const std::string& what);
    bool WriteOut();
    bool StoreUnsaved(std::string& problem, bool& damaged);
    bool StartAfresh(const std::string& damage);
    bool StoreEachUnsaved();
    void Saved();
    bool Reopen(std::string& problem);
    bool Due() const;
    void Schedule(double seconds);
    void FallBackToMemory(const std::string& why, bool valuesRead);
    bool ReadOnly(bool& clean, std::string& problem);
    std::filesystem::path MoveAside(std::error_code& ec) const;
    void KeepRescued(const std::filesystem::path& aside) const;

    struct OpenTransaction {
        int depth = 0;
        bool failed = false;
        std::string problem;
        // The value each key written in the transaction had before it; none for a new key.
        std::map<std::string, std::optional<Value>> before;
    };
    void BeginTransaction();
    bool EndTransaction(bool commit);
    void RememberBefore(const std::string& key);

    std::filesystem::path path_;
    std::string otherTable_;  // a table a file read with ReadFile may hold beside the save
    std::function<void()> afterSave_;
    Db db_;
    Stmt upsert_;
    std::map<std::string, Value> values_;
    // Keys whose non-finite write was already reported, so a value stuck at NaN logs once.
    std::set<std::string> refused_;
    // Keys whose value could not be read as the type asked for, already reported.
    mutable std::set<std::string> unreadable_;
    std::optional<OpenTransaction> transaction_;
    // Keys whose value in memory has not reached the file yet.
    std::set<std::string> unsaved_;
    bool failing_ = false;     // the last write to the file failed: retries follow a back-off
    bool reopenable_ = false;  // without a file open, the values read from it (or none, for no file) may be written back
    double retryDelay_ = 0.0;
    std::int64_t dueTicks_ = 0;  // when waiting values are written next (clock ticks)
};

}  // namespace engine
