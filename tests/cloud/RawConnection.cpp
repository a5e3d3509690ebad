/*
 * Opens, writes and reads raw loopback sockets and cuts the bytes that arrive into whole HTTP
 * answers. What recv brings gathers in pending_, which outlives a call: a read hands out one
 * answer and keeps the rest for the next. fd_ is -1 whenever there is no socket, and the methods
 * test for that, so using a connection that failed to open does nothing. Reads are bounded by poll
 * against a deadline; sends have no time limit.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cloudtest {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `fd` is readable or the time is up (looking once when it is up already); false
// when it is up.
bool WaitReadable(int fd, Clock::time_point end) {
    // A negative timeout would make poll wait forever, hence the floor of 0 below. A hang-up also
    // counts as readable, and recv then reports it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) > 0;
}

// The length of the first whole answer in `bytes`, 0 while it is not whole yet.
std::size_t WholeAnswer(const std::string& bytes) {
    std::size_t from = 0;
    for (;;) {
        const auto headEnd = bytes.find("\r\n\r\n", from);
        if (headEnd == std::string::npos) return 0;
        const std::string head = bytes.substr(from, headEnd - from);
        // An interim answer has no body; its head is skipped but still counts in the returned
        // length.
        if (head.rfind("HTTP/1.1 100 ", 0) == 0) {
            from = headEnd + 4;
            continue;
        }
        std::size_t length = 0;
        const auto at = head.find("Content-Length: ");
        if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
        // headEnd counts from the start of `bytes`: a head ending at 60 with a Content-Length of
        // 18 needs 82 bytes, and 81 give 0.
        const std::size_t whole = headEnd + 4 + length;
        return bytes.size() >= whole ? whole : 0;
    }
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& source, int receiveBufferBytes) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    // Set before connect, because the TCP window scale is settled in the handshake.
    if (receiveBufferBytes > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    if (!source.empty()) {
        // Many connections from one source address would otherwise each take a port of their own
        // at bind(), before the server's address and port make the pair unique.
        const int one = 1;
        setsockopt(fd_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            Close();
            return;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Close();
}

RawConnection RawConnection::Adopt(int acceptedFd) {
    RawConnection c;
    c.fd_ = acceptedFd;
    return c;
}

RawConnection::~RawConnection() { Close(); }

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void RawConnection::Close() {
    // The -1 afterwards keeps a second Close from hitting a descriptor the system has since given
    // to someone else.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool RawConnection::Send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would end the test process with
        // SIGPIPE.
        const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

void RawConnection::ShutdownWrite() {
    if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

void RawConnection::Shutdown() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

std::string RawConnection::ReadAnswer(std::chrono::milliseconds timeout) {
    return ReadAnswerPaced(0, std::chrono::milliseconds(0), timeout);
}

std::string RawConnection::ReadAnswerPaced(std::size_t bytesPerStep, std::chrono::milliseconds pause, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    std::size_t step = 0;
    // Tests pending_ first, so an answer already received is returned without touching the socket.
    while (fd_ >= 0 && WholeAnswer(pending_) == 0 && WaitReadable(fd_, end)) {
        char buf[16384];
        // With 1000 bytes per step and 600 taken, at most 400 are asked for; the pause comes at
        // 1000.
        const std::size_t want = bytesPerStep ? std::min(sizeof buf, bytesPerStep - step) : sizeof buf;
        const ssize_t n = recv(fd_, buf, want, 0);
        if (n <= 0) break;
        pending_.append(buf, static_cast<std::size_t>(n));
        step += static_cast<std::size_t>(n);
        if (bytesPerStep && step >= bytesPerStep) {
            step = 0;
            std::this_thread::sleep_for(pause);
        }
    }
    const std::size_t whole = WholeAnswer(pending_);
    std::string answer = whole ? pending_.substr(0, whole) : pending_;
    // A partial answer is dropped here too, so it is handed out only once.
    pending_.erase(0, whole ? whole : pending_.size());
    return answer;
}

// Discards what it receives, so answers must be read before this call.
bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (fd_ >= 0 && WaitReadable(fd_, end)) {
        char buf[16384];
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return true;
    }
    return false;
}

int StatusOf(const std::string& answer) {
    std::size_t at = 0;
    while (answer.compare(at, 13, "HTTP/1.1 100 ") == 0) {
        const auto next = answer.find("\r\n\r\n", at);
        if (next == std::string::npos) return 0;
        // After "HTTP/1.1 100 Continue" and its blank line, `at` is 25 and the final status is
        // read from 34.
        at = next + 4;
    }
    if (answer.compare(at, 9, "HTTP/1.1 ") != 0) return 0;
    return std::atoi(answer.c_str() + at + 9);
}

std::string BodyOf(const std::string& answer) {
    // The last blank line ends the final head as long as the body has none.
    const auto headEnd = answer.rfind("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : answer.substr(headEnd + 4);
}

}  // namespace cloudtest
