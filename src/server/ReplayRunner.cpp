/*
 * Judges a claimed run by replaying it in a child process and turning what the child prints and
 * how it ends into a verdict. Replay writes the proof to a temporary folder and prepares
 * arguments, environment and pipe before it forks, since the child may not allocate. The child
 * limits itself in RunChild and becomes the game, while the parent reads the pipe under a
 * wall-clock deadline, reaps the child, and only then weighs exit status and first line together.
 * No state changes between calls except a network probe made once per process.
 */
#include "server/ReplayRunner.h"

#include "cloud/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cloudserver {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Tested before an append, so the text may pass it by one buffer: in Replay at most 4095 + 1024 =
// 5119 bytes.
constexpr std::size_t kMaxAnswerBytes = 4096;

// Everything between fork and exec is a plain system call: the server has many threads, and
// only async-signal-safe work is allowed in the child until it runs the game.
[[noreturn]] void RunChild(const std::vector<char*>& argv, char* const* env, int out, const ReplayLimits& limits, bool isolate) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a replay never outlives the server that started it
    // A group numbered like the child's pid lets the parent's kill(-pid) also reach processes the
    // game starts.
    setpgid(0, 0);
    // The server blocks the stop signals for its waiting thread and ignores SIGPIPE; the game
    // starts with neither.
    sigset_t none;
    sigemptyset(&none);
    // A blocked mask and an ignored signal both survive exec, so they have to be undone here.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &deflt, nullptr);
    // A network namespace alone needs privilege; asking for a user namespace with it can work for
    // an ordinary user.
    if (isolate && unshare(CLONE_NEWNET) != 0) unshare(CLONE_NEWUSER | CLONE_NEWNET);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    // The copy made by dup2 lacks close-on-exec, so the pipe stays open in the game as its
    // standard output alone.
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The limit counts whole seconds: 1500 ms gives 2499 / 1000 = 2, and 20000 ms stays 20.
    const rlim_t cpu = static_cast<rlim_t>((limits.cpu.count() + 999) / 1000);
    rlimit cpuLimit{cpu, cpu + 1};  // SIGXCPU at the soft limit, SIGKILL a second later
    setrlimit(RLIMIT_CPU, &cpuLimit);
    // Past this limit allocations fail and no signal is sent, so Replay has to infer a memory stop
    // from peak usage.
    if (limits.memoryBytes) {
        rlimit memory{limits.memoryBytes, limits.memoryBytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    rlimit noCores{0, 0};
    setrlimit(RLIMIT_CORE, &noCores);
    execve(argv[0], argv.data(), env);
    // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
    // the server; Replay reads 127 as a game that could not be run.
    _exit(127);
}

// The server's environment, with no sound device for the replay to open.
std::vector<std::string> ReplayEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(*e);
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// "verify-run: ok score=S coins=C" -> S and C.
bool ReadFigures(const std::string& line, double& score, std::int64_t& coins) {
    // For "ok score=12.5 coins=7", s is 3 and c is 13, so the score is the 4 characters from 9 and
    // the coins start at 20.
    const auto s = line.find("score=");
    const auto c = line.find(" coins=");
    if (s == std::string::npos || c == std::string::npos || c < s) return false;
    const std::string scoreText = line.substr(s + 6, c - s - 6);
    const std::string coinsText = line.substr(c + 7);
    char* end = nullptr;
    score = std::strtod(scoreText.c_str(), &end);
    // Both numbers must use up their whole text. An empty score needs its own test, because strtod
    // stops at the terminator there too.
    if (scoreText.empty() || *end != '\0') return false;
    const auto [p, ec] = std::from_chars(coinsText.data(), coinsText.data() + coinsText.size(), coins);
    return ec == std::errc() && p == coinsText.data() + coinsText.size();
}

// Without a newline find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& out) { return out.substr(0, out.find('\n')); }

// The game keeps scores as floats and prints the shortest text of one; the proof may carry the
// same float widened to a double.
bool SameScore(double printed, double claimed) { return static_cast<float>(printed) == static_cast<float>(claimed); }

}  // namespace

ReplayRunner::ReplayRunner(std::string game, ReplayLimits limits) : game_(std::move(game)), limits_(limits) {}

bool ReplayRunner::CanIsolateNetwork() {
    const pid_t pid = fork();
    if (pid < 0) return false;
    // Tried in a throw-away child because unshare changes its caller, and a new user namespace is
    // refused to a process with several threads.
    if (pid == 0) _exit(unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReplayRunner::GameVersion(const std::string& game) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    std::string path = game, flag = "--version";
    std::vector<char*> argv{path.data(), flag.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's own write end would otherwise keep the read loop from ever seeing end of file.
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; pid > 0 && (n = read(fds[0], buf, sizeof buf)) > 0 && out.size() < kMaxAnswerBytes;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::string line = FirstLine(out);
    // "turtle-pet 1.4.0" or "1.4.0": the version is the last word.
    if (const auto space = line.rfind(' '); space != std::string::npos) line = line.substr(space + 1);
    return line;
}

// Reasons that begin with "internal: " mean the replay could not be set up or run; the others
// describe how the replay itself ended.
cloud::ReplayVerdict ReplayRunner::Replay(const cloud::ProofClaim& proof) const {
    using cloud::ReplayVerdict;
    std::error_code ec;
    std::string folderTemplate = (fs::temp_directory_path(ec) / "turtle-replay-XXXXXX").string();
    if (!mkdtemp(folderTemplate.data())) return {false, "internal: no folder for the replay"};
    const fs::path folder = folderTemplate;
    // Removes the folder on every return below, by which time the child is reaped or was never
    // started.
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{folder};
    const fs::path proofFile = folder / "proof.json";
    const fs::path saveDir = folder / "save";
    {
        std::ofstream out(proofFile, std::ios::binary);
        out << proof.body;
        // Flushing here reports a failed write, such as on a full disk, before the game can read a
        // truncated proof.
        if (!out.flush()) return {false, "internal: the proof could not be written for the replay"};
    }
    fs::create_directory(saveDir, ec);

    std::vector<std::string> args{game_, "--headless", "--verify-run", proofFile.string(), "--save-dir", saveDir.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the fork.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Probed on the first replay only; other threads arriving meanwhile wait for the result, and
    // the warning is logged once.
    static const bool isolate = [] {
        const bool can = CanIsolateNetwork();
        if (!can)
            cloud::Log(cloud::LogLevel::Warning,
                       "verifier: this system gives replays no network namespace; they run on the host's network");
        return can;
    }();

    std::vector<std::string> envText = ReplayEnvironment();
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps a game started by another thread from inheriting this write end and
    // delaying end of file here.
    if (pipe2(fds, O_CLOEXEC) != 0) return {false, "internal: no pipe for the replay"};
    const auto started = SteadyClock::now();
    const pid_t pid = fork();
    if (pid == 0) RunChild(argv, env.data(), fds[1], limits_, isolate);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {false, "internal: the replay could not be started"};
    }
    const auto deadline = started + limits_.wall;
    std::string out;
    bool killed = false;
    const auto left = [&] {
        // Clamped at 0, because poll takes a negative timeout as no timeout at all.
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count());
    };
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0) {
            char buf[1024];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            // Output past the cap is still read but dropped, so a talkative game does not block on
            // a full pipe.
            if (out.size() < kMaxAnswerBytes) out.append(buf, static_cast<std::size_t>(n));
        }
        // Checked after reads as well as after quiet waits, so constant output cannot put off the
        // deadline.
        if (left() == 0) {
            kill(-pid, SIGKILL);
            // Covers a child that has not reached setpgid yet and so has no group to kill.
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Its output closed: it is ending, or it closed its output and went on; the deadline holds
    // either way.
    while (!killed) {
        // wait4 has no timeout, so it is polled without blocking to keep the deadline in force.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (left() == 0) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (killed) {
        wait4(pid, &status, 0, &usage);
        kill(-pid, SIGKILL);  // anything it left behind in its group
        return {false, "time limit"};
    }
    kill(-pid, SIGKILL);

    const std::string line = FirstLine(out);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // The deadline's own kill has returned above; SIGKILL here is what the hard CPU limit
        // sends when the game outlasts SIGXCPU.
        if (sig == SIGXCPU || sig == SIGKILL) return {false, "time limit"};
        const auto maxBytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
        // ru_maxrss counts KiB of resident memory, while the limit is on address space, which is
        // larger. Half the limit therefore counts as reaching it: with 1 GiB, a crash at a 600 MiB
        // peak is a memory limit, one at 100 MiB a crash.
        if (limits_.memoryBytes && maxBytes * 2 >= limits_.memoryBytes) return {false, "memory limit"};
        return {false, fmt::format("the replay crashed (signal {})", sig)};
    }
    const int code = WEXITSTATUS(status);
    const auto maxBytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    // Without the prefix the exit code is no verdict, so even exit 0 is refused.
    if (line.rfind("verify-run: ", 0) != 0) {
        if (limits_.memoryBytes && maxBytes * 2 >= limits_.memoryBytes) return {false, "memory limit"};
        if (code == 127) return {false, "internal: the game could not be run"};
        return {false, fmt::format("the replay gave no answer (exit {})", code)};
    }
    const std::string said = line.substr(12);
    switch (code) {
        case 0: {
            double score = 0;
            std::int64_t coins = 0;
            if (said.rfind("ok ", 0) != 0 || !ReadFigures(said, score, coins)) return {false, "the replay's answer is garbled"};
            // The game compares with the claim; the server holds it to the figures it printed too.
            if (!SameScore(score, proof.score) || coins != proof.coins) return {false, "mismatch " + said.substr(3)};
            return {true, {}};
        }
        case 3: return {false, said};
        case 4: return {false, said};
        case 5: return {false, said};
        default:
            // A game that handles a failed allocation may exit by itself, so memory is considered
            // here too.
            if (limits_.memoryBytes && maxBytes * 2 >= limits_.memoryBytes) return {false, "memory limit"};
            return {false, fmt::format("the replay failed (exit {})", code)};
    }
}

}  // namespace cloudserver
