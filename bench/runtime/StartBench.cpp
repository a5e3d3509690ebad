// Cold start of the whole turtle-pet process up to its first presented frame (--frames 1), in a
// real window when a display is there (run under xvfb-run), against its floor in the same run: a
// bare SDL window on the same renderer (bare-window start), started the same way, in turn with
// the game. The first start finds the picture cache empty (a new install, or a changed picture);
// the second finds what the first one made. Two figures: the first frame on screen (the game's
// log line "Window: first frame on screen", to the millisecond; the bare window writes the moment
// it presented), and the whole process to its exit, which also writes the pictures rasterised and
// the save and takes the window down. Headless, for comparison, without a floor.
#include "GameProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run {
    double wallMs = 0, cpuMs = 0, peakMiB = 0, firstFrameMs = -1;
    bool ok = false;
};

using Wall = std::chrono::system_clock;

// The moment of the last "Window: first frame on screen" in the game's log (local time, to the
// millisecond, at the start of the line).
std::optional<Wall::time_point> FirstFrameInLog(const fs::path& log) {
    std::ifstream in(log);
    std::optional<Wall::time_point> at;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Window: first frame on screen") == std::string::npos || line.size() < 23) continue;
        std::tm local{};
        if (!strptime(line.c_str(), "%Y-%m-%d %H:%M:%S", &local)) continue;
        local.tm_isdst = -1;
        at = Wall::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(std::stoi(line.substr(20, 3)));
    }
    return at;
}

std::optional<Wall::time_point> MomentInFile(const fs::path& file) {
    std::ifstream in(file);
    long long us = 0;
    if (!(in >> us)) return std::nullopt;
    return Wall::time_point(std::chrono::microseconds(us));
}

Run RunOnce(const std::vector<std::string>& args, const std::function<std::optional<Wall::time_point>()>& firstFrame = {}) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run r;
    const auto wallStart = Wall::now();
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
    if (firstFrame)
        if (const auto at = firstFrame()) r.firstFrameMs = std::chrono::duration<double, std::milli>(*at - wallStart).count();
    return r;
}

struct Sums {
    double wall = 0, cpu = 0, peak = 0, first = 0;
    int n = 0, firsts = 0;
    void Add(const Run& r) {
        if (r.firstFrameMs >= 0) {
            first += r.firstFrameMs;
            ++firsts;
        }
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
    std::vector<std::string> args = {GameProgram(), "--frames", "1", "--save-dir", dir.string()};
    if (headless) args.push_back("--headless");
    const fs::path presented = Scratch("presented");
    const std::vector<std::string> bare = {TP_BARE_WINDOW, "start", presented.string()};
    const auto gameFirst = [&] { return FirstFrameInLog(dir / "log.txt"); };
    const auto bareFirst = [&] { return MomentInFile(presented); };
    // Warms the file cache (the figure is a cold process, not a cold disk) and the picture cache.
    RunOnce(args);
    RunOnce(bare);
    Sums game, floor;
    // The display server takes a closed window down after its program has gone: a start right
    // behind another waits for that in its own window's opening (some 8 ms here for the game's
    // 1080 x 1920 window, which moved into whichever program started next). Each start finds
    // the display at rest, as a player's does.
    const auto settle = [&] {
        if (headless) return;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.ResumeTiming();
    };
    for (auto _ : state) {
        if (!cacheWarm) fs::remove_all(cache);
        settle();
        const Run g = RunOnce(args, headless ? std::function<std::optional<Wall::time_point>()>() : gameFirst);
        if (!g.ok) state.SkipWithError("turtle-pet failed");
        game.Add(g);
        if (!headless) {
            settle();
            state.PauseTiming();
            floor.Add(RunOnce(bare, bareFirst));
            state.ResumeTiming();
        }
    }
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir);
    fs::remove_all(cache);
    fs::remove(presented);
    if (game.n == 0) return;
    state.counters["game_ms"] = game.wall / game.n;
    state.counters["game_cpu_ms"] = game.cpu / game.n;
    state.counters["game_peak_MiB"] = game.peak;
    if (floor.n == 0) return;
    state.counters["bare_ms"] = floor.wall / floor.n;
    state.counters["bare_cpu_ms"] = floor.cpu / floor.n;
    state.counters["bare_peak_MiB"] = floor.peak;
    state.counters["ratio"] = game.wall / floor.wall;
    if (game.firsts > 0 && floor.firsts > 0) {
        state.counters["game_first_frame_ms"] = game.first / game.firsts;
        state.counters["bare_first_frame_ms"] = floor.first / floor.firsts;
        state.counters["first_frame_ratio"] = (game.first / game.firsts) / (floor.first / floor.firsts);
    }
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
