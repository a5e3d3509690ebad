/*
 * Starts the turtle-cloud program as a child process and turns its life into simple calls for
 * tests. A server is started on a port the system picks, and its address is read from the first
 * line it prints; the other queries are cut from that address. One-off commands share the same
 * Spawn but are waited for to their end.
 */
#include "TestServer.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cloudtest {
namespace {

// Returns the child's pid, or -1 on failure. A negative stdoutFd leaves the child writing to the
// caller's own output.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    std::vector<std::string> all = args;
    all.insert(all.begin(), TP_TURTLE_CLOUD);
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so it must not change until the spawn is done.
    // The list has to end in a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, TP_TURTLE_CLOUD, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

TurtleCloudProcess::TurtleCloudProcess(const std::string& db, std::vector<std::string> serveOptions) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {"serve", "--db", db, "--port", "0"};
    args.insert(args.end(), serveOptions.begin(), serveOptions.end());
    pid_ = Spawn(args, out[1]);
    // The parent's write end must be closed, or read would never report the end of the pipe when
    // the child exits early.
    close(out[1]);
    // The first line names the address: "listening on http://127.0.0.1:PORT".
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        // Waking every 200 ms lets the loop notice the 30 s limit even when the child prints
        // nothing.
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    // With port 8080 the newline is at 34 and the prefix is 13 long, which leaves the 21
    // characters of the address.
    if (line.rfind(prefix, 0) == 0) url_ = line.substr(prefix.size(), line.find('\n') - prefix.size());
}

TurtleCloudProcess::~TurtleCloudProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

void TurtleCloudProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the pid keeps the destructor from signalling a number the system may have given
    // to another process.
    pid_ = -1;
}

std::string TurtleCloudProcess::HostPort() const {
    const std::string scheme = "http://";
    return url_.rfind(scheme, 0) == 0 ? url_.substr(scheme.size()) : url_;
}

int TurtleCloudProcess::Port() const {
    // Searched from the end, since the first colon belongs to "http:".
    const auto colon = url_.rfind(':');
    return colon == std::string::npos ? -1 : std::stoi(url_.substr(colon + 1));
}

bool TurtleCloudProcess::Alive() const {
    if (pid_ <= 0) return false;
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int RunTurtleCloud(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args, -1);
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cloudtest
