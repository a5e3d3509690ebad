// What keeping the save costs the player: the day's copy of the save into its history (SQLite's
// online backup, and the history's trim) and an export of the whole pet to one file (every row
// and its check sum), on a save holding every key the game can write, each with a value: every
// item held, every wearable, colour, room colour and frame owned, and more numbered keys than
// the catalogue has. Either runs within a frame the player would notice if it took 50 ms; the
// counter "of_50ms" is the share of that budget one takes.
//
// Figures (this machine, bench_engine --benchmark_filter=SaveHistory):
//
// | What (3040 rows, 76-80 KiB)  | Time    | of_50ms |
// |------------------------------|--------:|--------:|
// | the day's copy               | 2.0 ms  | 0.04    |
// | an export                    | 6.5 ms  | 0.13    |
// | an import's reading, checked | 1.5 ms  | 0.03    |
#include "GameSaveKeys.h"

#include "platform/core/Log.h"
#include "platform/storage/SaveArchive.h"
#include "platform/storage/SaveHistory.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace keys = foundation::SaveKeys;
using Steady = std::chrono::steady_clock;

// Every key the game can write, each with a value of its type.
struct FullSave {
    fs::path dir;
    std::unique_ptr<engine::SaveStore> store;

    FullSave() {
        engine::Logger::SetEcho(false);
        dir = fs::temp_directory_path() / ("tp-bench-history-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = engine::SaveStore::Open(dir / "save.db");
        std::string owned = "0";
        for (int id = 1; id < keys::kListedNumbers; ++id) owned += "|" + std::to_string(id);
        engine::SaveStore::Transaction all(*store);
        int n = 0;
        for (const std::string& key : keys::Every(GameKeyNames())) {
            if (key == keys::kSysString || key == keys::kCloudOutbox || key == keys::kLanguage || key == keys::kTextSize)
                store->SetString(key, "-8584975396854775808");
            else if (key == keys::kOwnedIDs)
                store->SetString(key, owned);
            else if (key == keys::kHunger || key == keys::kHealth || key == keys::kHappy || key == keys::kEnergy ||
                     key == keys::kMoney || key == keys::kExperience || key == keys::kStains)
                store->SetFloat(key, 73.25f);
            else
                store->SetInt(key, ++n % 7 + 1);
        }
        if (!all.Commit()) throw std::runtime_error("cannot fill the save");
    }
    ~FullSave() {
        store.reset();
        fs::remove_all(dir);
        engine::Logger::SetEcho(true);
    }
};

void Report(benchmark::State& state, Steady::duration spent, const FullSave& save, const fs::path& file) {
    const double each = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["of_50ms"] = each / 0.050;
    state.counters["rows"] = static_cast<double>(save.store->All().size());
    std::error_code ec;
    state.counters["file_KiB"] = static_cast<double>(fs::file_size(file, ec)) / 1024.0;
}

void BM_SaveHistoryDailyCopy(benchmark::State& state) {
    FullSave save;
    engine::SaveHistory history(save.dir);
    fs::path last;
    Steady::duration spent{};
    for (auto _ : state) {
        const auto start = Steady::now();
        auto file = history.Take(*save.store, engine::SaveHistory::kDaily);
        spent += Steady::now() - start;
        if (!file) state.SkipWithError("no copy made");
        else last = *file;
    }
    Report(state, spent, save, last);
}
BENCHMARK(BM_SaveHistoryDailyCopy)->Unit(benchmark::kMillisecond);

void BM_SaveHistoryExport(benchmark::State& state) {
    FullSave save;
    const fs::path file = save.dir / "export" / "pet.db";
    Steady::duration spent{};
    for (auto _ : state) {
        const auto start = Steady::now();
        std::string problem;
        const bool written = engine::SaveArchive::Write(*save.store, file, problem);
        spent += Steady::now() - start;
        if (!written) state.SkipWithError(problem.c_str());
    }
    Report(state, spent, save, file);
}
BENCHMARK(BM_SaveHistoryExport)->Unit(benchmark::kMillisecond);

// The import's reading and checks of that export, for the other half of a move to a new device.
void BM_SaveHistoryImportCheck(benchmark::State& state) {
    FullSave save;
    const fs::path file = save.dir / "pet.db";
    std::string problem;
    if (!engine::SaveArchive::Write(*save.store, file, problem)) throw std::runtime_error(problem);
    Steady::duration spent{};
    for (auto _ : state) {
        const auto start = Steady::now();
        const auto reading = engine::SaveArchive::Read(file);
        spent += Steady::now() - start;
        if (reading.refusal != engine::SaveArchive::Refusal::None) state.SkipWithError(reading.detail.c_str());
    }
    Report(state, spent, save, file);
}
BENCHMARK(BM_SaveHistoryImportCheck)->Unit(benchmark::kMillisecond);

}  // namespace
