#pragma once

#include "server/ConnectionCounter.h"
#include "server/RequestLimits.h"
#include "server/Router.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <memory>
#include <optional>
#include <string>

namespace cloudserver {

class HttpServer;

// One client's connection, all of whose steps run on its own strand of the event loop: wait for
// a request without a buffer, read it whole under one deadline, hand it to the route threads,
// write the answer, and wait again. It owns itself through the handlers it has pending, and ends
// (closing the socket and giving back its ticket) when none is left.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, HttpServer& server, ConnectionCounter::Ticket ticket);

    void Start();
    // Answers `refusal` before a request is read, and closes.
    void Refuse(Response refusal);

private:
    void WaitForRequest();
    void ArmIdleTimer();
    void OnIdleTimer();
    void ReadHead();
    void OnHead(const boost::system::error_code& ec);
    void ReadBody();
    void OnRequest(const boost::system::error_code& ec);
    void Write(Response answer, bool keepAlive);
    void WriteRest(std::shared_ptr<std::string> bytes, std::size_t sent, bool keepAlive);
    void OnWritten(const boost::system::error_code& ec, bool keepAlive);
    void Fail(const boost::system::error_code& ec);
    // Stops sending and reads what the client still sends for a moment, so that closing does
    // not reset the connection before the client has read the answer.
    void CloseGently();
    void Drain();

    HttpServer& server_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    boost::asio::steady_timer idleTimer_;
    bool waiting_ = false;
    std::size_t drained_ = 0;
    ConnectionCounter::Ticket ticket_;
};

}  // namespace cloudserver
