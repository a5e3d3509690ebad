// Cold start of the whole turtle-pet process up to its first presented frame (--frames 1), in a
// real window when a display is there (run under xvfb-run), and headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
        return;
    }
    // Per process: two benchmark runs at once must not share or clear one save.
    const auto dir = std::filesystem::temp_directory_path() / ("tp-bench-start-" + std::to_string(::getpid()));
    std::vector<std::string> args = {TP_TURTLE_PET, "--frames", "1", "--save-dir", dir.string()};
    if (headless) args.push_back("--headless");
    RunOnce(args);  // warm the file cache: the figure is a cold process, not a cold disk
    for (auto _ : state)
        if (!RunOnce(args)) state.SkipWithError("turtle-pet failed");
    std::filesystem::remove_all(dir);
}

void BM_ColdStartWindow(benchmark::State& state) { Start(state, false); }
void BM_ColdStartHeadless(benchmark::State& state) { Start(state, true); }
BENCHMARK(BM_ColdStartWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
