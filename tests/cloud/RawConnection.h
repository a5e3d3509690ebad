#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cloudtest {

// A plain TCP connection to a loopback server, for clients no HTTP library would make: slow ones,
// half-closed ones, heads that never end, many from chosen source addresses.
class RawConnection {
public:
    // Connects to 127.0.0.1:port from `source` (any loopback address, "" for the default), with
    // a receive buffer of `receiveBufferBytes` (0: the system's, which grows to megabytes), so
    // that a client slow to read is felt by the server at once. Connected() is false when that
    // failed.
    explicit RawConnection(int port, const std::string& source = "", int receiveBufferBytes = 0);
    // The server's side of a connection it accepted, read and written the same way: ReadAnswer
    // then reads a whole request.
    static RawConnection Adopt(int acceptedFd);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawConnection& operator=(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    void ShutdownWrite();
    // Both ways, from any thread: a read waiting on it returns at once.
    void Shutdown();
    // One whole answer (a head and as many bytes as its Content-Length says; with a leading
    // "100 Continue" too), or what came before the connection closed or `timeout` passed.
    std::string ReadAnswer(std::chrono::milliseconds timeout);
    // The same, taking at most `bytesPerStep` and then pausing, as a phone on a slow network does.
    std::string ReadAnswerPaced(std::size_t bytesPerStep, std::chrono::milliseconds pause, std::chrono::milliseconds timeout);
    // Whether the server closes the connection within `timeout`, whatever it sends first.
    bool ClosedWithin(std::chrono::milliseconds timeout);
    void Close();

private:
    RawConnection() = default;

    int fd_ = -1;
    std::string pending_;
};

// The status of an answer ("HTTP/1.1 431 ..." -> 431), after any "100 Continue"; 0 for none.
int StatusOf(const std::string& answer);
// The body after the head of the last answer in `answer`.
std::string BodyOf(const std::string& answer);

}  // namespace cloudtest
