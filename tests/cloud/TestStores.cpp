/*
 * Gives each test a store of its own and clears it away afterwards. For SQLite that is a temporary
 * folder with one file; for PostgreSQL it is a schema on a shared server, whose address comes from
 * the environment or a file. The constructor settles whether the store can be used, and callers
 * are expected to ask Available() before Open().
 */
#include "TestStores.h"

#include <pqxx/pqxx>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

namespace cloudtest {

std::filesystem::path PostgresUrlFile() {
    return std::filesystem::temp_directory_path() / ("turtle-pet-pg-" + std::to_string(::getuid()) + ".url");
}

// The server's address lives beside its data, not in a build folder, so every build layout
// (presets, a build by hand, another clone) reaches the same server.
std::string PostgresTestUrl() {
    // An empty variable counts as unset. If the file is missing, getline leaves the string empty,
    // which means "no server".
    if (const char* env = std::getenv("TP_PG_URL"); env && *env) return env;
    std::ifstream in(PostgresUrlFile());
    std::string url;
    std::getline(in, url);
    return url;
}

std::filesystem::path MakeTempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("tp-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

ScratchStore::ScratchStore(const std::string& kind) : kind_(kind) {
    if (kind == "sqlite") {
        folder_ = MakeTempFolder("cloud");
        available_ = true;
        return;
    }
    url_ = PostgresTestUrl();
    if (url_.empty()) {
        why_ = "no PostgreSQL test server (no TP_PG_URL, no " + PostgresUrlFile().string() +
               "): run scripts/start-test-services.sh to start one";
        RequireOrSkip();
        return;
    }
    static std::atomic<int> counter{0};
    std::random_device rd;
    schema_ = "t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
    try {
        // This connection only proves that the server answers and creates the schema; Open() makes
        // its own later.
        pqxx::connection probe(url_);
        pqxx::work w(probe);
        w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema_));
        w.commit();
        available_ = true;
    } catch (const std::exception& e) {
        why_ = "the PostgreSQL test server at " + url_ + " does not answer: " + e.what();
        RequireOrSkip();
    }
}

// Where a server was promised (scripts/test.sh sets TP_REQUIRE_POSTGRES), a store test that
// would skip is a failure instead: otherwise a broken server lets half the store tests pass quietly.
void ScratchStore::RequireOrSkip() const {
    // Unset, empty and "0" all mean that skipping is fine. FAIL returns from a void function, so
    // it cannot stand in the constructor itself.
    if (const char* env = std::getenv("TP_REQUIRE_POSTGRES"); env && *env && std::string(env) != "0")
        FAIL() << why_ << " (TP_REQUIRE_POSTGRES is set)";
}

ScratchStore::~ScratchStore() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // schema_ is named before the connection is tried, so available_ is what tells that it was
    // really created. Errors are printed, as a destructor must not throw.
    if (!schema_.empty() && available_) {
        try {
            pqxx::connection c(url_);
            pqxx::work w(c);
            w.exec("DROP SCHEMA IF EXISTS " + w.quote_name(schema_) + " CASCADE");
            w.commit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "could not drop test schema %s: %s\n", schema_.c_str(), e.what());
        }
    }
}

std::unique_ptr<cloud::Store> ScratchStore::Open() const {
    if (kind_ == "sqlite") return cloud::OpenSqliteStore((folder_ / "cloud.sqlite").string());
    return cloud::OpenPostgresStore(url_, schema_);
}

std::string ScratchStore::DbArgument() const {
    if (kind_ == "sqlite") return (folder_ / "cloud.sqlite").string();
    // The schema travels as a connection option. Schema t_41_0_7 gives
    // options=-csearch_path%3Dt_41_0_7, where %3D is an encoded "=" inside the value. A URL that
    // already has a query gets "&" instead of "?".
    return url_ + (url_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
}

}  // namespace cloudtest
