#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace cloudtest {

// The real turtle-cloud program serving `db` on a free loopback port, stopped (SIGTERM) when
// this goes away. Url() is empty when it did not come up.
class TurtleCloudProcess {
public:
    // `db` as --db takes it: a SQLite file or a PostgreSQL URL. The tests' default of four
    // threads keeps many servers side by side cheap; a load test passes none, for the real default.
    explicit TurtleCloudProcess(const std::string& db, std::vector<std::string> serveOptions = {"--threads", "4"});
    ~TurtleCloudProcess();
    TurtleCloudProcess(const TurtleCloudProcess&) = delete;
    TurtleCloudProcess& operator=(const TurtleCloudProcess&) = delete;

    const std::string& Url() const { return url_; }  // "http://127.0.0.1:PORT"
    std::string HostPort() const;                     // "127.0.0.1:PORT"
    int Port() const;
    pid_t Pid() const { return pid_; }
    // Still running (it has not crashed)?
    bool Alive() const;
    // Ends it at once with SIGKILL, as a crash or a pulled plug of the process would.
    void Kill();

private:
    pid_t pid_ = -1;
    std::string url_;
};

// Runs turtle-cloud with `args` to its end; returns its exit status (-1 when it did not run).
int RunTurtleCloud(const std::vector<std::string>& args);

}  // namespace cloudtest
