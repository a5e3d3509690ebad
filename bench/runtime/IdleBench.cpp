// What the real game costs while it sits open: turtle-pet runs in a window (under xvfb-run -a -s
// "-screen 0 1080x1920x24") in one scene state for a fixed time, and the figures are the game
// process's own: CPU seconds per wall second over the measured stretch (read from /proc, so the
// X server and this program are not counted), its peak resident memory, and the frames it drew
// per wall second (from the line it logs at exit), and how often its main thread woke (voluntary
// context switches, from /proc). The first seconds, while the state is reached, are left out of
// the CPU and wake-up figures. The home at rest is measured against its floor in the same run: a
// bare SDL window on the same renderer waiting in SDL_WaitEvent (bare-window idle). A run's case also asks the game for its save at exit: a best
// score there means the run ended, and the stretch measured the game-over panel instead.
#include "GameProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr double kSettle = 2.5;    // seconds for the state to be reached before measuring
constexpr double kMeasured = 8.0;  // seconds measured

// The CPU time of every thread of a process so far in seconds, to the nanosecond (the scheduler's
// own tally, where /proc/<pid>/stat counts whole clock ticks, 1/8 % of a core over the stretch),
// or a negative number once it is gone.
double CpuSeconds(pid_t pid) {
    std::error_code ec;
    double total = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += static_cast<double>(ns) / 1e9;
            any = true;
        }
    }
    return any ? total : -1.0;
}

// The voluntary context switches of a process's main thread so far: each is a wake-up after a
// wait (an event wait, a sleep, a lock), or a negative number once the process is gone.
long MainThreadWakes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// CPU and main-thread wake-ups of a running program over the measured stretch, after it settled.
struct Stretch {
    double cpuPerWall = 0.0;
    double wakesPerSecond = 0.0;
    bool ok = false;
};

Stretch MeasureStretch(pid_t pid) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
    const double cpu0 = CpuSeconds(pid);
    const long wakes0 = MainThreadWakes(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasured));
    const double cpu1 = CpuSeconds(pid);
    const long wakes1 = MainThreadWakes(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {(cpu1 - cpu0) / wall, static_cast<double>(wakes1 - wakes0) / wall,
            cpu0 >= 0 && cpu1 >= 0 && wakes0 >= 0 && wakes1 >= 0};
}

struct Figures {
    double cpuPerWall = 0, peakMiB = 0, framesPerSecond = 0, wakesPerSecond = 0;
    bool ok = false;
    bool runEnded = false;
};

// A case's game state: the scene and the input that reach it, and for a run, the seed its input
// was played at and the save key its best score goes to once it ends.
struct Case {
    int scene = 0;
    std::string input;
    std::string seed = "7";
    std::optional<std::string> bestKey;
    // Played headless on the same save first: what the player did before this sitting.
    std::string before;
};

bool Spawned(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Figures RunState(const Case& c) {
    const fs::path dir = fs::temp_directory_path() / ("tp-bench-idle-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!c.before.empty()) {
        std::ofstream(dir / "before.txt") << c.before;
        if (!Spawned({GameProgram(), "--headless", "--save-dir", dir.string(), "--now", "2026-06-01T11:59:00", "--input",
                      (dir / "before.txt").string()}))
            return {};
    }
    const double total = kSettle + kMeasured;
    std::vector<std::string> args = {GameProgram(), "--save-dir", dir.string(), "--seconds", std::to_string(total),
                                     "--scene", std::to_string(c.scene), "--now", "2026-06-01T12:00:00", "--seed", c.seed};
    if (c.bestKey) args.push_back("--dump-save");
    if (!c.input.empty()) {
        std::ofstream(dir / "input.txt") << c.input;
        args.push_back("--input");
        args.push_back((dir / "input.txt").string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Figures out;
    pid_t pid = 0;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string dump = (dir / "dump.txt").string();
    if (c.bestKey) posix_spawn_file_actions_addopen(&files, 1, dump.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return out;
    const auto start = std::chrono::steady_clock::now();
    const Stretch s = MeasureStretch(pid);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (std::regex_search(text, m, std::regex("Frames drawn: ([0-9]+)")))
        out.framesPerSecond = std::stod(m[1]) / wall;
    out.cpuPerWall = s.cpuPerWall;
    out.wakesPerSecond = s.wakesPerSecond;
    out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    out.ok = s.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (c.bestKey) {
        std::ifstream saved(dump);
        for (std::string line; std::getline(saved, line);)
            if (line.starts_with(*c.bestKey + "\t")) out.runEnded = true;
    }
    fs::remove_all(dir);
    return out;
}

// The floor: a bare window waiting in SDL_WaitEvent, measured over the same stretch.
Figures BareWindowIdle() {
    Figures out;
    char* argv[] = {const_cast<char*>(TP_BARE_WINDOW), const_cast<char*>("idle"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return out;
    const Stretch s = MeasureStretch(pid);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.cpuPerWall = s.cpuPerWall;
    out.wakesPerSecond = s.wakesPerSecond;
    out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    out.ok = s.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

void State(benchmark::State& state, const Case& c, bool withFloor = false) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
        return;
    }
    if (c.bestKey && c.input.empty()) {
        state.SkipWithError("no input to play the run with");
        return;
    }
    Figures f;
    for (auto _ : state) {
        f = RunState(c);
        if (!f.ok) state.SkipWithError("turtle-pet failed or ended early");
        else if (f.runEnded) state.SkipWithError("the run ended before the measured stretch did");
    }
    state.counters["cpu_per_wall_s"] = f.cpuPerWall;
    state.counters["peak_MiB"] = f.peakMiB;
    state.counters["frames_per_s"] = f.framesPerSecond;
    state.counters["wakes_per_s"] = f.wakesPerSecond;
    if (!withFloor) return;
    const Figures bare = BareWindowIdle();
    if (!bare.ok) {
        state.SkipWithError("bare-window failed");
        return;
    }
    state.counters["bare_cpu_per_wall_s"] = bare.cpuPerWall;
    state.counters["bare_wakes_per_s"] = bare.wakesPerSecond;
    state.counters["bare_peak_MiB"] = bare.peakMiB;
    // A floor of no wake-ups and no CPU at all has no ratio: the differences say as much.
    state.counters["extra_wakes_per_s"] = f.wakesPerSecond - bare.wakesPerSecond;
    state.counters["extra_cpu_per_wall_s"] = f.cpuPerWall - bare.cpuPerWall;
    if (bare.cpuPerWall > 0) state.counters["cpu_ratio"] = f.cpuPerWall / bare.cpuPerWall;
}

// At rest: the first visit's guide, whose hand glides until it is tapped away, was skipped.
void HomeAtRest(benchmark::State& state) { State(state, Case{.before = "at 0.5 click GuideSkip\n"}, true); }

// Held on the climber's start spot and nudged. The run ends some 5.5 s after launch, so it only
// reaches the game-over panel, which is what that case wants.
const char* const kClimb = "at 0.5 down 540 1452\nat 0.7 move 545 1452\n";

// The dinghy hop as the human-limited autoplayer played it at seed 1 (the screenshots' run): it
// lasts some 96 s, far past the measured stretch, even at a window's uneven frame lengths.
std::string DinghyRun() {
    std::ifstream in(TP_DINGHY_RUN);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BENCHMARK(HomeAtRest)->Name("State/HomeAtRest")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(State, HomeListOpen, Case{0, "at 0.5 click OpenButton\n"})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(State, WardrobeAtRest, Case{1, ""})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(State, MinigameRun, Case{5, DinghyRun(), "1", "Dinghy"})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(State, MinigameGameOver, Case{3, std::string(kClimb) + "at 1.5 key Escape\n"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
