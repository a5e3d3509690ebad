// Single-key writes to the save file, each committed on its own, as a setting or a need is saved,
// against the floor: a plain loop straight on SQLite over the same table, statement and settings,
// binding and committing what one of the store's writes does.
#include "platform/core/Log.h"
#include "platform/storage/KeepHeapTop.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string("tp-bench-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A value that differs every time, as the stamp does, so no write is skipped as unchanged.
struct Stamps {
    std::int64_t next = -8584975396854775807 - 1;
    std::string operator()() { return std::to_string(next++); }
};

// The save file opened and set up as the store sets it up, written one autocommit at a time.
class PlainSqlite {
public:
    explicit PlainSqlite(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 100);
        const char* setup =
            "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 64; "
            "PRAGMA journal_size_limit = 262144;"
            "CREATE TABLE IF NOT EXISTS save ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " type TEXT NOT NULL CHECK (type IN ('float', 'int', 'string')),"
            " value NOT NULL) WITHOUT ROWID";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_,
                               "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, &upsert_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~PlainSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    void SetString(const std::string& key, const std::string& value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_SaveStoreSingleKeyWrite(benchmark::State& state) {
    const fs::path dir = BenchDir("save");
    auto store = engine::SaveStore::Open(dir / "save.db");
    Stamps stamp;
    for (auto _ : state) store->SetString("sysString", stamp());
    state.SetItemsProcessed(state.iterations());
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveStoreSingleKeyWrite);

// The floor in its own process, as a plain C program would run it, with a heap that keeps its top
// (what SQLite needs, not what glibc's trimming costs): it writes a block whenever asked and
// answers with the seconds the block took.
class FloorProcess {
public:
    FloorProcess(const fs::path& file, int block) {
        if (::pipe(ask_) != 0 || ::pipe(answer_) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("no fork");
        if (pid_ == 0) {
            int rc = 0;
            engine::KeepHeapTop();
            try {
                PlainSqlite plain(file);
                Stamps stamp;
                for (char c = 0; ::read(ask_[0], &c, 1) == 1 && c == 'w';) {
                    const auto t0 = Clock::now();
                    for (int i = 0; i < block; ++i) plain.SetString("sysString", stamp());
                    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                    if (::write(answer_[1], &seconds, sizeof seconds) != sizeof seconds) break;
                }
            } catch (const std::exception&) {
                rc = 1;
            }
            ::_exit(rc);
        }
    }
    ~FloorProcess() {
        const char quit = 'q';
        [[maybe_unused]] const auto sent = ::write(ask_[1], &quit, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        for (int fd : {ask_[0], ask_[1], answer_[0], answer_[1]}) ::close(fd);
    }
    FloorProcess(const FloorProcess&) = delete;
    FloorProcess& operator=(const FloorProcess&) = delete;

    // The seconds the floor's next block took, or a negative number if it failed.
    double Block() {
        const char write = 'w';
        double seconds = -1.0;
        if (::write(ask_[1], &write, 1) != 1 || ::read(answer_[0], &seconds, sizeof seconds) != sizeof seconds) return -1.0;
        return seconds;
    }

private:
    int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The store against its floor in one measurement: blocks of store writes here and of plain writes
// in the floor's process timed in turn, so the shared machine's moments fall on both alike. With
// the argument 1 this process first keeps its heap's top as the game's main does (the target: the
// store at 0.9 of the floor or better); with 0 it runs on glibc's defaults, as the game did. A
// second connection here, written in the same turns, stands for the rest of a game's heap: without
// one a bare benchmark's heap is too empty to show what the game's does. Each case runs once (a set
// count of blocks), so the setting of the second cannot reach the first.
void BM_SaveStoreAgainstPlainSqlite(benchmark::State& state) {
    constexpr int kBlock = 500;
    const fs::path storeDir = BenchDir("save-vs"), plainDir = BenchDir("plain-vs"), otherDir = BenchDir("other-vs");
    FloorProcess floor(plainDir / "save.db", kBlock);
    if (state.range(0) == 1) engine::KeepHeapTop();
    auto store = engine::SaveStore::Open(storeDir / "save.db");
    auto other = std::make_unique<PlainSqlite>(otherDir / "save.db");
    Stamps stamp;
    double storeSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) store->SetString("sysString", stamp());
        storeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        const double seconds = floor.Block();
        if (seconds < 0) {
            state.SkipWithError("the floor's process failed");
            break;
        }
        plainSeconds += seconds;
        other->SetString("sysString", stamp());
    }
    if (store->Unsaved()) state.SkipWithError("the store left writes unsaved");
    const double writes = static_cast<double>(state.iterations()) * kBlock;
    state.counters["store_writes_per_s"] = writes / storeSeconds;
    state.counters["floor_writes_per_s"] = writes / plainSeconds;
    state.counters["ratio"] = plainSeconds / storeSeconds;
    store.reset();
    other.reset();
    for (const fs::path& dir : {storeDir, plainDir, otherDir}) fs::remove_all(dir);
}
BENCHMARK(BM_SaveStoreAgainstPlainSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
