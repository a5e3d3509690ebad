/*
 * Runs a small HTTP server on its own thread. The constructor binds a loopback port the system
 * picks and starts Serve, which takes one client at a time: it reads up to the blank line that
 * ends the headers, wakes Asked, then answers or moves on, depending on the kind. Serve and the
 * callers share clients_, requests_ and stop_ under mutex_. An accepted socket stays in clients_
 * until Close shuts it down, joins the thread and closes it.
 */
#include "support/FakeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

using namespace std::chrono_literals;

int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

FakeServer::FakeServer(Kind kind, std::chrono::milliseconds delay) : kind_(kind), delay_(delay) {
    listener_ = ListenOnLoopback(port_);
    if (listener_ < 0) return;
    if (kind == Kind::Gone) {
        ::close(listener_);
        // With listener_ at -1 and no thread started, Close finds nothing to do; port_ keeps its
        // number, so Url still gives an address.
        listener_ = -1;
        return;
    }
    thread_ = std::thread([this] { Serve(); });
}

bool FakeServer::Asked(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return asked_.wait_for(lock, timeout, [&] { return requests_ > 0; });
}

int FakeServer::HungUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const int c : clients_) {
        // The zero timeout makes poll look without waiting; POLLRDHUP reports a client that has
        // closed or shut its sending side.
        pollfd p{c, POLLRDHUP, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP))) ++n;
    }
    return n;
}

void FakeServer::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
        for (const int c : clients_) ::shutdown(c, SHUT_RDWR);
    }
    // Joined outside the lock, which Serve takes too, and before the closes below, so no
    // descriptor number is reused while Serve works on it.
    if (thread_.joinable()) thread_.join();
    for (const int c : clients_) ::close(c);
    clients_.clear();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void FakeServer::Serve() {
    for (;;) {
        const int c = ::accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clients_.push_back(c);
            // Shut now, as Close shut the others before this one was taken.
            if (stop_) ::shutdown(c, SHUT_RDWR);
        }
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (request.find("\r\n\r\n") != std::string::npos) ++requests_;
        }
        asked_.notify_all();
        if (kind_ == Kind::Silent) continue;
        // Slept in slices of 10 ms, so Close waits for about one slice and not the whole delay.
        for (auto waited = 0ms; waited < delay_; waited += 10ms) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) return;
            }
            std::this_thread::sleep_for(10ms);
        }
        const std::string body = R"({"status":"ok"})";
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body;
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::shutdown(c, SHUT_WR);
    }
}

}  // namespace testsupport
