#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloud {

// The one seam between the cloud's logic and a database engine. Everything above it (accounts,
// the tree, the rules) is written once in plain SQL that both engines accept, with "?" for each
// parameter; a store only opens connections, runs statements and keeps transactions apart.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

class SqlCell {
public:
    SqlCell() = default;
    static SqlCell Text(std::string text) { SqlCell c; c.text_ = std::move(text); return c; }
    static SqlCell Real(double v) { SqlCell c; c.real_ = v; c.isReal_ = true; return c; }
    static SqlCell Integer(std::int64_t v) { SqlCell c; c.int_ = v; c.isInt_ = true; return c; }

    bool IsNull() const { return !text_ && !isReal_ && !isInt_; }
    std::string Str() const;
    double Real() const;
    std::int64_t Int() const;

private:
    std::optional<std::string> text_;
    double real_ = 0.0;
    std::int64_t int_ = 0;
    bool isReal_ = false;
    bool isInt_ = false;
};

using SqlRow = std::vector<SqlCell>;

// A failure worth running the whole transaction again for (busy database, deadlock, lost
// connection); anything else thrown by a store is a fault.
class RetryableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Transaction {
public:
    virtual ~Transaction() = default;  // rolls back unless committed
    // Returns the number of rows changed.
    virtual std::int64_t Exec(std::string_view sql, std::initializer_list<SqlParam> params = {}) = 0;
    virtual std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlParam> params = {}) = 0;
    virtual void Commit() = 0;
};

enum class TxMode { Read, Write };

class Store {
public:
    virtual ~Store() = default;
    // Write transactions that share a lock key never interleave; different keys may run side by
    // side where the engine allows it. Safe to call from any thread.
    virtual std::unique_ptr<Transaction> Begin(TxMode mode, std::string_view lockKey = {}) = 0;
    virtual std::string Kind() const = 0;  // "sqlite" or "postgresql"

    // Runs `body` in a write transaction, kept when it returns true, and returns once that is
    // durably committed; whatever the body or the commit throws is thrown here. A store may run
    // the body on a thread of its own, together with other waiting writers' in one commit.
    virtual void Write(std::string_view lockKey, const std::function<bool(Transaction&)>& body) {
        auto tx = Begin(TxMode::Write, lockKey);
        if (body(*tx)) tx->Commit();
    }
};

std::unique_ptr<Store> OpenSqliteStore(const std::string& file);
// Turns off SQLite's process-wide memory statistics, whose one mutex every allocation of every
// connection takes in turn. For a process serving many threads; call it before anything in the
// process uses SQLite (later it changes nothing).
void TuneSqliteForManyThreads();
// PostgreSQL and OpenStore live in cloud_postgres, so that the game, which only ever keeps its
// cloud in SQLite, does not carry PostgreSQL's client library.
// `schema`, when given, is created and used instead of the default one (tests run side by side).
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const std::string& schema = {});
// "postgresql://…" (or "postgres://…") opens PostgreSQL, anything else is a SQLite file.
std::unique_ptr<Store> OpenStore(const std::string& location);

}  // namespace cloud
