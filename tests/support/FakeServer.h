#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A socket listening on a free loopback port, and the port; -1 when none could be had.
int ListenOnLoopback(int& port);

// A stand-in for turtle-cloud on a loopback port: it answers every request with a healthy 200
// after `delay`, or never (it reads the request and keeps the connection open until it is
// closed), or is not there at all (the port is closed before anyone asks).
class FakeServer {
public:
    enum class Kind { Slow, Silent, Gone };

    FakeServer(Kind kind, std::chrono::milliseconds delay = {});
    ~FakeServer() { Close(); }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // "http://127.0.0.1:PORT"; empty when it could not listen.
    std::string Url() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) : ""; }
    // Whether a whole request has come in, waiting up to `timeout` for one.
    bool Asked(std::chrono::milliseconds timeout);
    // How many clients have hung up on it by now, unanswered or not.
    int HungUp();
    // Ends every connection, so a request still waiting on one fails at once rather than at
    // libcurl's own timeout.
    void Close();

private:
    void Serve();

    Kind kind_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable asked_;
    int requests_ = 0;
    bool stop_ = false;
    std::vector<int> clients_;
    std::thread thread_;
};

}  // namespace testsupport
