/*
 * Runs one thread that accepts the game's connections and one more for each connection, which
 * opens its own link to the server and copies whole requests and answers across. The threads watch
 * two atomic flags, one for the end of the relay and one for being away, while the mutex guards
 * the texts to look for and the list of open connections. The destructor needs that list to wake
 * threads blocked in a read before it can join them.
 */
#include "ServerRelay.h"

#include "cloud/RawConnection.h"
#include "support/FakeServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace cloud_e2e {

using cloudtest::RawConnection;
using namespace std::chrono_literals;

// The two ends of one connection being passed through, which the relay shuts when it ends.
class Passing {
public:
    Passing(int fd, int serverPort) : game(RawConnection::Adopt(fd)), server(serverPort) {}
    RawConnection game;
    RawConnection server;
};

ServerRelay::ServerRelay(int serverPort) : serverPort_(serverPort) {
    listener_ = testsupport::ListenOnLoopback(port_);
    if (listener_ < 0) return;
    acceptor_ = std::thread([this] { Accept(); });
}

ServerRelay::~ServerRelay() {
    stop_ = true;
    // Shutting the listener wakes the blocked accept. The acceptor is joined before the other
    // threads because it is what adds to `threads_`, and the descriptor is closed last, when no
    // thread uses it any more.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Passing* p : passing_) {
            p->game.Shutdown();
            p->server.Shutdown();
        }
    }
    for (std::thread& t : threads_) t.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string ServerRelay::Url() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) : ""; }

void ServerRelay::GoAwayAfter(std::vector<std::string> texts) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastTexts_ = std::move(texts);
}

void ServerRelay::ComeBack() {
    std::lock_guard<std::mutex> lock(mutex_);
    lastTexts_.clear();
    gone_ = false;
}

bool ServerRelay::Last(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check for an empty list is needed because all_of is true for no elements, which would
    // make every request the last.
    return !lastTexts_.empty() && std::all_of(lastTexts_.begin(), lastTexts_.end(),
                                              [&](const std::string& t) { return request.find(t) != std::string::npos; });
}

void ServerRelay::Accept() {
    while (!stop_) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        if (gone_) {
            ::close(fd);
            continue;
        }
        threads_.emplace_back([this, fd] { Pass(fd); });
    }
}

void ServerRelay::Pass(int fd) {
    Passing p(fd, serverPort_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // `stop_` is set before the destructor takes this lock, so a connection is either listed
        // in time to be shut or sees the flag here and leaves.
        if (stop_) return;
        passing_.push_back(&p);
    }
    // A game keeps its connection between requests, seconds apart; the relay's end shuts it.
    while (!stop_ && !gone_ && p.server.Connected()) {
        const std::string request = p.game.ReadAnswer(10min);
        if (request.find("\r\n\r\n") == std::string::npos || gone_) break;
        const bool last = Last(request);
        if (!p.server.Send(request)) break;
        const std::string answer = p.server.ReadAnswer(1min);
        if (cloudtest::StatusOf(answer) == 0 || !p.game.Send(answer)) break;
        // Set only once the answer has reached the game, so the chosen request itself succeeds and
        // the next one finds the server gone.
        if (last) gone_ = true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The list points into this thread's stack, so the entry must go before the function returns.
    passing_.erase(std::find(passing_.begin(), passing_.end(), &p));
}

}  // namespace cloud_e2e
