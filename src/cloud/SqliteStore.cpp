#include "cloud/GroupCommit.h"
#include "cloud/Store.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <unordered_map>

namespace cloud {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS nodes (
  path TEXT PRIMARY KEY,
  parent TEXT NOT NULL,
  key TEXT NOT NULL,
  kind INTEGER NOT NULL,
  num REAL,
  str TEXT);
CREATE INDEX IF NOT EXISTS nodes_by_value ON nodes(parent, kind, num, str, key);
CREATE TABLE IF NOT EXISTS accounts (
  uid TEXT PRIMARY KEY,
  email_key TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  display_name TEXT,
  created_at INTEGER NOT NULL,
  locked_until INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS signin_failures (uid TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS signin_failures_by_uid ON signin_failures(uid, at);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_uid ON sessions(uid);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS nickname_claims (nickname TEXT PRIMARY KEY, uid TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS nickname_claims_by_uid ON nickname_claims(uid);
CREATE TABLE IF NOT EXISTS revisions (record TEXT PRIMARY KEY, rev INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS proofs (
  id INTEGER PRIMARY KEY,
  uid TEXT NOT NULL,
  nonce TEXT NOT NULL,
  board TEXT NOT NULL,
  score REAL NOT NULL,
  coins INTEGER NOT NULL,
  body TEXT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT,
  claimed_by TEXT,
  lease_until INTEGER NOT NULL DEFAULT 0,
  replays INTEGER NOT NULL DEFAULT 0,
  posted_at INTEGER NOT NULL,
  UNIQUE(uid, nonce));
CREATE INDEX IF NOT EXISTS proofs_by_state ON proofs(state, id);
)sql";

bool IsBusy(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class Connection {
public:
    explicit Connection(const std::string& file) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open cloud database " + file + ": " + msg);
        }
        sqlite3_busy_timeout(db_, 5000);
        // WAL lets readers run beside the one writer; NORMAL sync keeps every commit atomic and
        // durable up to the last checkpoint, which is what a game's cloud copy needs.
        // Checkpoints (the one step that waits for the disk) run on the store's own thread, not
        // inside some player's commit.
        try {
            Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; PRAGMA wal_autocheckpoint=0;");
        } catch (...) {
            // A folder that may only be read, or a full disk: no destructor runs for a half-made
            // connection, so it closes here.
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
    ~Connection() {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Script(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            if (IsBusy(rc)) throw RetryableError("sqlite busy: " + msg);
            throw std::runtime_error("sqlite: " + msg);
        }
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) return it->second;
        std::string key(sql);
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK) {
            if (IsBusy(rc)) throw RetryableError(std::string("sqlite busy: ") + sqlite3_errmsg(db_));
            throw std::runtime_error(fmt::format("sqlite prepare: {} in {}", sqlite3_errmsg(db_), key));
        }
        cache_.emplace(std::move(key), stmt);
        return stmt;
    }

    sqlite3* Handle() { return db_; }

    // False once SQLite has ended the open transaction on its own (a full disk, say).
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Parameters are bound without a copy (SQLITE_STATIC): they outlive the call, and every
    // statement is reset and its bindings cleared before it returns.
    std::vector<SqlRow> Run(std::string_view sql, std::initializer_list<SqlParam> params, std::int64_t* changes) {
        sqlite3_stmt* stmt = Prepare(sql);
        struct Done {
            sqlite3_stmt* stmt;
            ~Done() {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
        } done{stmt};
        int index = 1;
        for (const SqlParam& p : params) {
            if (std::holds_alternative<std::nullptr_t>(p)) sqlite3_bind_null(stmt, index);
            else if (auto* i = std::get_if<std::int64_t>(&p)) sqlite3_bind_int64(stmt, index, *i);
            else if (auto* d = std::get_if<double>(&p)) sqlite3_bind_double(stmt, index, *d);
            else {
                const auto& s = std::get<std::string>(p);
                sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            ++index;
        }
        std::vector<SqlRow> rows;
        while (true) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string msg = sqlite3_errmsg(db_);
                if (IsBusy(rc)) throw RetryableError("sqlite busy: " + msg);
                throw std::runtime_error("sqlite: " + msg);
            }
            const int n = sqlite3_column_count(stmt);
            SqlRow row;
            row.reserve(static_cast<std::size_t>(n));
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL: row.emplace_back(); break;
                    case SQLITE_INTEGER: row.push_back(SqlCell::Integer(sqlite3_column_int64(stmt, c))); break;
                    case SQLITE_FLOAT: row.push_back(SqlCell::Real(sqlite3_column_double(stmt, c))); break;
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.push_back(SqlCell::Text(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        if (changes) *changes = sqlite3_changes64(db_);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    // Looked up by the statement's text without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> cache_;
};

class SqliteStore;

// One writer's view of the shared write transaction: its statements, without a commit of its own.
class SharedWriteTransaction : public Transaction {
public:
    explicit SharedWriteTransaction(Connection& conn) : conn_(conn) {}
    std::int64_t Exec(std::string_view sql, std::initializer_list<SqlParam> params) override {
        std::int64_t changes = 0;
        conn_.Run(sql, params, &changes);
        return changes;
    }
    std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlParam> params) override {
        return conn_.Run(sql, params, nullptr);
    }
    void Commit() override { throw std::logic_error("a shared write is committed by the store"); }

private:
    Connection& conn_;
};

// A writer waiting for its body to run and its commit to be done.
struct WriteJob {
    const std::function<bool(Transaction&)>* body = nullptr;
    bool kept = false;
    std::exception_ptr error;
};

class SqliteTransaction : public Transaction {
public:
    SqliteTransaction(SqliteStore& store, std::unique_ptr<Connection> conn, TxMode mode,
                      std::unique_lock<std::mutex> writer);
    ~SqliteTransaction() override;
    std::int64_t Exec(std::string_view sql, std::initializer_list<SqlParam> params) override {
        std::int64_t changes = 0;
        conn_->Run(sql, params, &changes);
        return changes;
    }
    std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlParam> params) override {
        return conn_->Run(sql, params, nullptr);
    }
    void Commit() override {
        conn_->Run("COMMIT", {}, nullptr);
        done_ = true;
    }

private:
    SqliteStore& store_;
    std::unique_ptr<Connection> conn_;
    bool done_ = false;
    std::unique_lock<std::mutex> writer_;  // released last, after COMMIT or ROLLBACK
};

class SqliteStore : public Store {
public:
    explicit SqliteStore(std::string file) : file_(std::move(file)) {
        auto conn = std::make_unique<Connection>(file_);
        conn->Script(kSchema);
        Release(std::move(conn));
        checkpointer_ = std::thread([this] { Checkpoints(); });
    }
    ~SqliteStore() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        checkpointer_.join();
    }

    // Writers run their bodies in groups (see GroupCommit): everything waiting goes back to
    // back, each body in a savepoint of one transaction, and is committed together: one commit
    // for the lot, and no lock passed from thread to thread between them. Nobody is answered
    // before the commit holding their writes is done.
    void Write(std::string_view, const std::function<bool(Transaction&)>& body) override {
        WriteJob job;
        job.body = &body;
        groups_.Submit(job);
        if (job.error) std::rethrow_exception(job.error);
    }

    std::unique_ptr<Transaction> Begin(TxMode mode, std::string_view) override {
        // One writer at a time is SQLite's rule anyway; IMMEDIATE takes the write lock up front so
        // two writers never both read and then fail to upgrade.
        // Writers of this process queue on a mutex rather than on SQLite's busy handler, which
        // sleeps in steps of up to 100 ms and turns a short queue into a long tail.
        std::unique_lock<std::mutex> writer(writerMutex_, std::defer_lock);
        if (mode == TxMode::Write) writer.lock();
        return std::make_unique<SqliteTransaction>(*this, Acquire(), mode, std::move(writer));
    }
    std::string Kind() const override { return "sqlite"; }

    std::unique_ptr<Connection> Acquire() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                auto c = std::move(free_.back());
                free_.pop_back();
                return c;
            }
        }
        return std::make_unique<Connection>(file_);
    }
    void Release(std::unique_ptr<Connection> conn) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(conn));
    }

private:
    void RunGroup(std::vector<WriteJob*>& batch) {
        // Writers through Begin stay out while the group runs.
        std::lock_guard<std::mutex> writer(writerMutex_);
        try {
            if (!writeConn_) {
                writeConn_ = std::make_unique<Connection>(file_);
                sqlite3_wal_hook(writeConn_->Handle(), &SqliteStore::Committed, this);
            }
        } catch (...) {
            FailAll(batch, std::current_exception());
            return;
        }
        if (walFrames_ >= restartedAt_ + kWalFramesBetweenRestarts) LetTheWalRestart();
        RunBatch(writeConn_, batch);
    }

    static int Committed(void* store, sqlite3*, const char*, int frames) {
        auto* self = static_cast<SqliteStore*>(store);
        self->walFrames_ = frames;
        if (frames < self->restartedAt_) self->restartedAt_ = 0;  // it did start again
        return SQLITE_OK;
    }

    // Under steady writes the WAL would grow for ever: it starts again from its beginning only
    // when a write begins with every frame copied back into the database, and the checkpoints
    // of the checkpointer always lag the latest commit. So once in a while the writers wait for
    // one checkpoint of their own (two syncs to disk, a few milliseconds), and the next write
    // starts the file again unless a reader still holds an older snapshot (then the next try).
    void LetTheWalRestart() {
        try {
            writeConn_->Script("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const std::exception&) {
            // Busy with the checkpointer's own: the next round tries again.
        }
        restartedAt_ = walFrames_;
    }

    static void FailAll(std::vector<WriteJob*>& batch, std::exception_ptr error) {
        for (WriteJob* job : batch)
            if (!job->error) job->error = error;
    }

    void RunBatch(std::unique_ptr<Connection>& conn, std::vector<WriteJob*>& batch) {
        try {
            // The connection's synchronous=NORMAL: a commit is in the WAL file before anyone is
            // answered, which a killed server leaves to the system to write out; the WAL is
            // synced at checkpoints (docs/cloud-protocol.md says why not at every commit).
            conn->Run("BEGIN IMMEDIATE", {}, nullptr);
        } catch (...) {
            FailAll(batch, std::current_exception());
            conn.reset();
            return;
        }
        SharedWriteTransaction tx(*conn);
        for (WriteJob* job : batch) {
            try {
                conn->Run("SAVEPOINT w", {}, nullptr);
                job->kept = (*job->body)(tx);
                if (!job->kept) conn->Run("ROLLBACK TO w", {}, nullptr);
                conn->Run("RELEASE w", {}, nullptr);
            } catch (...) {
                job->error = std::current_exception();
                job->kept = false;
                try {
                    if (conn->InTransaction()) conn->Script("ROLLBACK TO w; RELEASE w");
                } catch (...) {
                }
            }
            if (!conn->InTransaction()) {
                // The whole transaction is gone, and with it the writes of everyone before.
                FailAll(batch, std::make_exception_ptr(std::runtime_error("sqlite: the shared write transaction was lost")));
                conn.reset();
                return;
            }
        }
        try {
            conn->Run("COMMIT", {}, nullptr);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            for (WriteJob* job : batch)
                if (job->kept) job->error = error;
            try {
                if (conn->InTransaction()) conn->Script("ROLLBACK");
            } catch (...) {
                conn.reset();
            }
        }
    }

    // A passive checkpoint copies what it can without waiting for readers or the writer.
    void Checkpoints() {
        std::unique_ptr<Connection> conn;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stop_; })) {
            lock.unlock();
            try {
                if (!conn) conn = std::make_unique<Connection>(file_);
                conn->Script("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (const std::exception&) {
                conn.reset();  // tried again next round
            }
            lock.lock();
        }
        lock.unlock();
        if (conn) {
            try {
                conn->Script("PRAGMA wal_checkpoint(TRUNCATE)");
            } catch (const std::exception&) {
            }
        }
    }

    std::string file_;
    std::mutex writerMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<std::unique_ptr<Connection>> free_;
    std::thread checkpointer_;

    std::unique_ptr<Connection> writeConn_;  // the groups' connection, used by one leader at a time
    // 64 MiB of 4 KiB pages: a restart every second or two at full load.
    static constexpr int kWalFramesBetweenRestarts = 16384;
    int walFrames_ = 0;     // in the WAL after the last commit
    int restartedAt_ = 0;   // walFrames_ at the last checkpoint meant to restart it
    GroupCommit<WriteJob> groups_{[this](std::vector<WriteJob*>& batch) { RunGroup(batch); }};
};

SqliteTransaction::SqliteTransaction(SqliteStore& store, std::unique_ptr<Connection> conn, TxMode mode,
                                     std::unique_lock<std::mutex> writer)
    : store_(store), conn_(std::move(conn)), writer_(std::move(writer)) {
    try {
        // Prepared once per connection, like every other statement: a read is only a few.
        conn_->Run(mode == TxMode::Write ? "BEGIN IMMEDIATE" : "BEGIN", {}, nullptr);
    } catch (...) {
        store_.Release(std::move(conn_));
        throw;
    }
}

SqliteTransaction::~SqliteTransaction() {
    if (!conn_) return;
    if (!done_) {
        try {
            conn_->Run("ROLLBACK", {}, nullptr);
        } catch (...) {
            return;  // a connection we cannot roll back is not put back in the pool
        }
    }
    store_.Release(std::move(conn_));
}

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file) { return std::make_unique<SqliteStore>(file); }

void TuneSqliteForManyThreads() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

}  // namespace cloud
