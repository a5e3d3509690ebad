// Cold start of the whole turtle-pet process up to its first presented frame (--frames 1), in a
// real window when a display is there (run under xvfb-run), against its floor in the same run: a
// bare SDL window on the same renderer (bare-window start), started the same way, in turn with
// the game. The first start finds the picture cache empty (a new install, or a changed picture);
// the second finds what the first one made. Headless, for comparison, without a floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run {
    double wallMs = 0, cpuMs = 0, peakMiB = 0;
    bool ok = false;
};

Run RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    r.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

struct Sums {
    double wall = 0, cpu = 0, peak = 0;
    int n = 0;
    void Add(const Run& r) {
        wall += r.wallMs;
        cpu += r.cpuMs;
        peak = std::max(peak, r.peakMiB);
        ++n;
    }
};

// Per process: two benchmark runs at once must not share or clear one save or cache.
fs::path Scratch(const char* what) {
    return fs::temp_directory_path() / ("tp-bench-start-" + std::string(what) + "-" + std::to_string(::getpid()));
}

void Start(benchmark::State& state, bool headless, bool cacheWarm) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
        return;
    }
    const fs::path dir = Scratch("save"), cache = Scratch("cache");
    fs::remove_all(cache);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::vector<std::string> args = {TP_TURTLE_PET, "--frames", "1", "--save-dir", dir.string()};
    if (headless) args.push_back("--headless");
    const std::vector<std::string> bare = {TP_BARE_WINDOW, "start"};
    // Warms the file cache (the figure is a cold process, not a cold disk) and the picture cache.
    RunOnce(args);
    RunOnce(bare);
    Sums game, floor;
    for (auto _ : state) {
        if (!cacheWarm) fs::remove_all(cache);
        const Run g = RunOnce(args);
        if (!g.ok) state.SkipWithError("turtle-pet failed");
        game.Add(g);
        if (!headless) {
            state.PauseTiming();
            floor.Add(RunOnce(bare));
            state.ResumeTiming();
        }
    }
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir);
    fs::remove_all(cache);
    if (game.n == 0) return;
    state.counters["game_ms"] = game.wall / game.n;
    state.counters["game_cpu_ms"] = game.cpu / game.n;
    state.counters["game_peak_MiB"] = game.peak;
    if (floor.n == 0) return;
    state.counters["bare_ms"] = floor.wall / floor.n;
    state.counters["bare_cpu_ms"] = floor.cpu / floor.n;
    state.counters["bare_peak_MiB"] = floor.peak;
    state.counters["ratio"] = game.wall / floor.wall;
    state.counters["cpu_ratio"] = game.cpu / floor.cpu;
    state.counters["peak_ratio"] = game.peak / floor.peak;
}

void BM_ColdStartWindow(benchmark::State& state) { Start(state, false, false); }
void BM_SecondStartWindow(benchmark::State& state) { Start(state, false, true); }
void BM_ColdStartHeadless(benchmark::State& state) { Start(state, true, true); }
BENCHMARK(BM_ColdStartWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SecondStartWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
