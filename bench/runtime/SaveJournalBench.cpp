// What an hour of play costs the phone's storage: turtle-pet runs headless for one simulated hour
// of the home scene at rest (the time stamp and the periodic saves running as they do at a desk),
// and the figures are the game process's own bytes written (wchar from /proc/<pid>/io, read as it
// ends, before it is reaped: the save, and the little the log and the cloud copy add) and the
// largest the save's journal (save.db-wal) grew to while it ran.
// TP_BENCH_PROGRAM runs another build of the program, for the figures of the code before a change.
//
// Figures (this machine, bench_runtime --benchmark_filter=SaveJournal):
//
// | Code                                            | Bytes written per hour | Journal at most |
// |-------------------------------------------------|-----------------------:|----------------:|
// | before: a commit per stamp, ten a second        | 148.8 MB               | 3.93 MiB        |
// | after: the stamp's commit once a second, values | 14.0 MB                | 0.25 MiB        |
// | the file holds already not written again        |                        |                 |
//
// The rest is one journal page (4 KiB) for each second's stamp.
#include "GameProgram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr double kHour = 3600.0;

// One field of /proc/<pid>/io, or -1.
double IoField(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    double value = 0;
    while (in >> name >> value)
        if (name == field + ":") return value;
    return -1.0;
}

struct Figures {
    double written = -1, journalPeak = 0;
    bool ok = false;
};

Figures Hour() {
    const fs::path dir = fs::temp_directory_path() / ("tp-bench-journal-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {GameProgram(), "--headless", "--save-dir", dir.string(),
                                     "--seconds", std::to_string(kHour), "--now", "2026-06-01T12:00:00", "--seed", "7"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Figures out;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return out;
    siginfo_t info{};
    const fs::path journal = dir / "save.db-wal";
    // Polled while it runs: the journal goes when the game closes the save.
    for (;;) {
        info = {};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid) break;
        std::error_code ec;
        const auto size = fs::file_size(journal, ec);
        if (!ec) out.journalPeak = std::max(out.journalPeak, static_cast<double>(size));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.written = IoField(pid, "wchar");  // a process that has ended but is not reaped still shows its counts
    int status = 0;
    waitpid(pid, &status, 0);
    out.ok = out.written >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    fs::remove_all(dir);
    return out;
}

void BM_SaveJournalHomeAtRestForAnHour(benchmark::State& state) {
    Figures f;
    for (auto _ : state) {
        f = Hour();
        if (!f.ok) state.SkipWithError("turtle-pet failed, or /proc/<pid>/io cannot be read");
    }
    state.counters["MB_written_per_hour"] = f.written / 1e6;
    state.counters["journal_peak_MiB"] = f.journalPeak / (1024.0 * 1024.0);
}
BENCHMARK(BM_SaveJournalHomeAtRestForAnHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
