/*
 * Keeps the cloud's tables in PostgreSQL through libpqxx. The store prepares schema and tables
 * once when it is built, then hands out transactions, each owning one connection from a shared
 * free list until it ends. Statements come in with "?" placeholders and typed parameters, are
 * renumbered and sent as text, and the rows come back as text or null cells. A lost connection, a
 * deadlock or a serialization failure becomes RetryableError, so the caller can run the whole
 * transaction again. Without Commit, a transaction is rolled back when it is destroyed.
 */
#include "cloud/Store.h"

#include <pqxx/pqxx>

#include <charconv>
#include <mutex>
#include <string>

namespace cloud {
namespace {

// The same tables as the SQLite store. Keys and texts compare byte by byte ("C"), so path ranges
// and value order agree with SQLite's.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS nodes (
  path TEXT COLLATE "C" PRIMARY KEY,
  parent TEXT COLLATE "C" NOT NULL,
  key TEXT COLLATE "C" NOT NULL,
  kind INTEGER NOT NULL,
  num DOUBLE PRECISION,
  str TEXT COLLATE "C");
CREATE INDEX IF NOT EXISTS nodes_by_value ON nodes(parent, kind, num, str, key);
CREATE TABLE IF NOT EXISTS accounts (
  uid TEXT COLLATE "C" PRIMARY KEY,
  email_key TEXT COLLATE "C" NOT NULL UNIQUE,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  display_name TEXT COLLATE "C",
  created_at BIGINT NOT NULL,
  locked_until BIGINT NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS signin_failures (uid TEXT COLLATE "C" NOT NULL, at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS signin_failures_by_uid ON signin_failures(uid, at);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT COLLATE "C" PRIMARY KEY,
  uid TEXT COLLATE "C" NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_uid ON sessions(uid);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS nickname_claims (nickname TEXT COLLATE "C" PRIMARY KEY, uid TEXT COLLATE "C" NOT NULL);
CREATE INDEX IF NOT EXISTS nickname_claims_by_uid ON nickname_claims(uid);
CREATE TABLE IF NOT EXISTS revisions (record TEXT COLLATE "C" PRIMARY KEY, rev BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS proofs (
  id BIGSERIAL PRIMARY KEY,
  uid TEXT COLLATE "C" NOT NULL,
  nonce TEXT COLLATE "C" NOT NULL,
  board TEXT COLLATE "C" NOT NULL,
  score DOUBLE PRECISION NOT NULL,
  coins BIGINT NOT NULL,
  body TEXT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT,
  claimed_by TEXT,
  lease_until BIGINT NOT NULL DEFAULT 0,
  replays INTEGER NOT NULL DEFAULT 0,
  posted_at BIGINT NOT NULL,
  UNIQUE(uid, nonce));
CREATE INDEX IF NOT EXISTS proofs_by_state ON proofs(state, id);
)sql";

// "?" placeholders of the shared SQL become PostgreSQL's "$1", "$2", …
std::string Numbered(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int n = 0;
    for (char c : sql) {
        // "uid = ? AND nonce = ?" becomes "uid = $1 AND nonce = $2". Quotes are not looked at, so
        // the shared SQL may use "?" for placeholders only, never inside a literal.
        if (c == '?') out += '$' + std::to_string(++n);
        else out += c;
    }
    return out;
}

// One text per parameter, in order. A null gets an empty text that merely holds its place, so that
// Run can walk both lists in step.
std::vector<std::string> Texts(std::initializer_list<SqlParam> params) {
    std::vector<std::string> out;
    out.reserve(params.size());
    for (const SqlParam& p : params) {
        if (auto* i = std::get_if<std::int64_t>(&p)) out.push_back(std::to_string(*i));
        else if (auto* d = std::get_if<double>(&p)) {
            // The longest shortest form of a double, such as -2.2250738585072014e-308, takes 24
            // characters, so the buffer cannot run out and the error code needs no look.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, *d);  // shortest text that reads back exactly
            out.emplace_back(buf, res.ptr);
        } else if (auto* s = std::get_if<std::string>(&p)) out.push_back(*s);
        else out.emplace_back();
    }
    return out;
}

// The two classes need each other: the transaction's constructor and destructor call into the
// store, so they are defined below it.
class PgStore;

class PgTransaction : public Transaction {
public:
    PgTransaction(PgStore& store, std::unique_ptr<pqxx::connection> conn, TxMode mode, std::string_view lockKey);
    ~PgTransaction() override;

    std::int64_t Exec(std::string_view sql, std::initializer_list<SqlParam> params) override {
        return static_cast<std::int64_t>(Run(sql, params).affected_rows());
    }
    std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlParam> params) override {
        pqxx::result r = Run(sql, params);
        std::vector<SqlRow> rows;
        rows.reserve(r.size());
        for (const auto& row : r) {
            SqlRow out;
            out.reserve(row.size());
            for (const auto& field : row) {
                // A null column stays apart from an empty text. Numbers arrive as text too, and
                // are converted when a caller asks the cell for Int() or Real().
                if (field.is_null()) out.emplace_back();
                else out.push_back(SqlCell::Text(std::string(field.c_str(), field.size())));
            }
            rows.push_back(std::move(out));
        }
        return rows;
    }
    void Commit() override {
        Guard([&] { work_->commit(); });
        // Reached only when the commit went through; otherwise the destructor still tries to roll
        // back.
        committed_ = true;
    }

private:
    pqxx::result Run(std::string_view sql, std::initializer_list<SqlParam> params) {
        const std::vector<std::string> texts = Texts(params);
        std::vector<const char*> values;
        values.reserve(texts.size());
        auto t = texts.begin();
        for (const SqlParam& p : params) {
            // The pointers lead into `texts`, which must stay alive and unchanged until the
            // statement has run. A null pointer is SQL NULL, while an empty string keeps its
            // pointer and stays an empty text.
            values.push_back(std::holds_alternative<std::nullptr_t>(p) ? nullptr : t->c_str());
            ++t;
        }
        pqxx::result r;
        Guard([&] { r = work_->exec_params(Numbered(sql), pqxx::prepare::make_dynamic_params(values)); });
        return r;
    }

    // Runs `f` and translates the failures worth another try. Only a lost connection marks this
    // one as unfit for reuse; after a deadlock or serialization failure a rollback is enough.
    // Other exceptions pass through unchanged.
    template <class F>
    void Guard(F&& f) {
        try {
            f();
        } catch (const pqxx::broken_connection& e) {
            broken_ = true;
            throw RetryableError(std::string("postgresql connection lost: ") + e.what());
        } catch (const pqxx::deadlock_detected& e) {
            throw RetryableError(std::string("postgresql deadlock: ") + e.what());
        } catch (const pqxx::serialization_failure& e) {
            throw RetryableError(std::string("postgresql serialization: ") + e.what());
        }
    }

    PgStore& store_;
    std::unique_ptr<pqxx::connection> conn_;
    // Works on *conn_, so it has to end before the connection is handed back or closed. Declared
    // after conn_, it is also destroyed first.
    std::unique_ptr<pqxx::work> work_;
    bool committed_ = false;
    bool broken_ = false;
};

// Owns the free connections. The list has no upper limit: it grows to as many connections as were
// in use at the same time.
class PgStore : public Store {
public:
    PgStore(std::string url, std::string schema) : url_(std::move(url)), schema_(std::move(schema)) {
        auto conn = Connect();
        // Everything up to the commit is one transaction, and PostgreSQL rolls back table
        // definitions too, so a failed start leaves no half-made schema.
        pqxx::work w(*conn);
        // Several servers may start at once against one database: one of them migrates at a time.
        w.exec("SELECT pg_advisory_xact_lock(7316001)");
        if (!schema_.empty()) {
            w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema_));
            // Connect may have named the schema before it existed, which PostgreSQL allows. LOCAL
            // ends with this transaction; the session's own setting stays.
            w.exec("SET LOCAL search_path TO " + w.quote_name(schema_));
        }
        w.exec(kSchema);
        w.commit();
        Release(std::move(conn));
    }

    std::unique_ptr<Transaction> Begin(TxMode mode, std::string_view lockKey) override {
        return std::make_unique<PgTransaction>(*this, Acquire(), mode, lockKey);
    }
    std::string Kind() const override { return "postgresql"; }

    // Takes the connection returned last, or opens a new one. The mutex guards the list alone, so
    // a slow connect does not hold up others. A connection that died while idle is not noticed
    // here: its first use fails in the transaction, which then drops it.
    std::unique_ptr<pqxx::connection> Acquire() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                auto c = std::move(free_.back());
                free_.pop_back();
                return c;
            }
        }
        try {
            return Connect();
        } catch (const pqxx::broken_connection& e) {
            throw RetryableError(std::string("postgresql connect: ") + e.what());
        }
    }
    void Release(std::unique_ptr<pqxx::connection> conn) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(conn));
    }

private:
    std::unique_ptr<pqxx::connection> Connect() {
        auto conn = std::make_unique<pqxx::connection>(url_);
        if (!schema_.empty()) {
            // Outside a transaction block the setting lasts for the whole session, so a connection
            // taken from the list needs no further setup.
            pqxx::nontransaction n(*conn);
            n.exec("SET search_path TO " + n.quote_name(schema_));
        }
        return conn;
    }

    std::string url_;
    std::string schema_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<pqxx::connection>> free_;
};

// Opens the transaction and, for a write with a key, waits for that key's lock, which PostgreSQL
// frees at commit or rollback. hashtext yields 32 bits, so two keys may share a lock; that costs
// waiting only.
PgTransaction::PgTransaction(PgStore& store, std::unique_ptr<pqxx::connection> conn, TxMode mode,
                             std::string_view lockKey)
    : store_(store), conn_(std::move(conn)) {
    try {
        Guard([&] {
            work_ = std::make_unique<pqxx::work>(*conn_);
            // Writes to one record (a user, a board) queue behind each other for the length of
            // the transaction; with several servers on one database this is what keeps a
            // subtree replacement whole.
            if (mode == TxMode::Write && !lockKey.empty())
                work_->exec_params("SELECT pg_advisory_xact_lock(hashtext($1))", std::string(lockKey));
        });
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the connection goes back
        // here, after the transaction on it has ended.
        work_.reset();
        if (!broken_) store_.Release(std::move(conn_));
        throw;
    }
}

PgTransaction::~PgTransaction() {
    try {
        if (work_ && !committed_) work_->abort();
        work_.reset();
    } catch (...) {
        // A destructor must not throw. A connection whose rollback failed is in an unknown state,
        // so it is closed rather than reused.
        broken_ = true;
    }
    if (!broken_ && conn_ && conn_->is_open()) store_.Release(std::move(conn_));
}

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const std::string& schema) {
    return std::make_unique<PgStore>(url, schema);
}

// rfind with position 0 matches only at the start, so this is a prefix test; a location with
// neither prefix is taken as a SQLite file.
std::unique_ptr<Store> OpenStore(const std::string& location) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) return OpenPostgresStore(location);
    return OpenSqliteStore(location);
}

}  // namespace cloud
