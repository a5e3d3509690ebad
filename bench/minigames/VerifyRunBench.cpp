// How long the game takes to replay a run's proof (turtle-pet --headless --verify-run), the
// server's cost per proof: a whole process each, as the server runs it. The run is the food
// catch's human-limited autoplayer's (112 s, some 220 items falling at its busiest), recorded
// once with --record-run; the start-up alone (--frames 1) says how much of a replay is the
// process starting rather than the run's frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const fs::path& Dir() {
    static const fs::path dir = fs::temp_directory_path() / ("tp-bench-verify-" + std::to_string(::getpid()));
    return dir;
}

// The proof of the autoplayer's run, recorded once; its frame count beside it.
const fs::path& Proof(long& frames) {
    static long recordedFrames = 0;
    static const fs::path proof = [] {
        fs::remove_all(Dir());
        const fs::path file = Dir() / "proof.json";
        RunOnce({TP_TURTLE_PET, "--headless", "--save-dir", (Dir() / "record").string(), "--scene", "2", "--seed", "3",
                 "--seconds", "120", "--input", TP_RUN_INPUT, "--record-run", file.string()});
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const auto at = s.find("\"frames\":");
        if (at != std::string::npos) recordedFrames = std::stol(s.substr(at + 9));
        return file;
    }();
    frames = recordedFrames;
    return proof;
}

void BM_VerifyRun(benchmark::State& state) {
    long frames = 0;
    const fs::path& proof = Proof(frames);
    if (frames <= 0) {
        state.SkipWithError("the run was not recorded");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const fs::path save = Dir() / ("replay-" + std::to_string(n++));
        const int status = RunOnce({TP_TURTLE_PET, "--headless", "--verify-run", proof.string(), "--save-dir", save.string()});
        fs::remove_all(save);
        if (status != 0) {
            state.SkipWithError("the replay did not verify");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_StartOnly(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        const fs::path save = Dir() / ("start-" + std::to_string(n++));
        RunOnce({TP_TURTLE_PET, "--headless", "--scene", "2", "--frames", "1", "--ads", "off", "--save-dir", save.string()});
        fs::remove_all(save);
    }
}

BENCHMARK(BM_VerifyRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
