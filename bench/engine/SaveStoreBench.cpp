// Single-key writes to the save file, each committed on its own, as a setting or a need is saved.
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_SaveStoreSingleKeyWrite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tp-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto store = engine::SaveStore::Open(dir / "save.db");
    std::int64_t stamp = -8584975396854775807 - 1;
    for (auto _ : state) store->SetString("sysString", std::to_string(stamp++));
    state.SetItemsProcessed(state.iterations());
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveStoreSingleKeyWrite);

}  // namespace
