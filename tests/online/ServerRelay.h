#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cloud_e2e {

class Passing;

// Stands between the game and turtle-cloud on a loopback port of its own and passes each request
// and its answer through whole, one at a time, as libcurl sends them. Told to, it goes away right
// after passing the answer to a chosen request: from then on it takes each connection and closes
// it at once, as a server gone from the network looks to the game, until it comes back. So a test
// takes the server away between two requests of a run, whatever the run's pace.
class ServerRelay {
public:
    explicit ServerRelay(int serverPort);
    ~ServerRelay();
    ServerRelay(const ServerRelay&) = delete;
    ServerRelay& operator=(const ServerRelay&) = delete;

    // "http://127.0.0.1:PORT"; empty when it could not listen.
    std::string Url() const;
    // Goes away after the answer to the next request that holds every one of `texts`.
    void GoAwayAfter(std::vector<std::string> texts);
    void ComeBack();
    bool Gone() const { return gone_; }

private:
    void Accept();
    void Pass(int fd);
    bool Last(const std::string& request);

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> gone_{false};
    std::mutex mutex_;
    std::vector<std::string> lastTexts_;
    std::vector<Passing*> passing_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace cloud_e2e
