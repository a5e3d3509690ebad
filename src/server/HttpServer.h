#pragma once

#include "server/ConnectionCounter.h"
#include "server/RequestLimits.h"
#include "server/Router.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <cstddef>
#include <string>

namespace cloudserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;  // 0: a free one
    // Threads that run the routes, which wait on the store (0: the cores, at least 4). The
    // sockets need none of their own.
    int threads = 0;
    // 0: as many as the open-file limit leaves room for.
    std::size_t maxConnections = 0;
    std::size_t maxConnectionsPerAddress = 64;  // 0: no bound
    // From a request's first byte to its last, however the bytes trickle in.
    std::chrono::milliseconds requestTimeout{10000};
    // An idle kept-alive connection costs no thread, so it is closed only once the server is
    // crowded (over half of maxConnections) and it has been idle this long.
    std::chrono::milliseconds idleTimeout{60000};
    RequestLimits limits;
};

// HTTP/1.1 over non-blocking sockets: every connection waits in one event loop, costing a little
// memory and no thread, and only whole requests go to the route threads. A route's answer comes
// back to its connection's strand, so a slow store never holds up another connection.
class HttpServer {
public:
    HttpServer(const Router& router, ServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; throws when the address cannot be had. Returns the port.
    int Listen();
    // Serves until Stop(); returns once every thread of the server has ended.
    void Run();
    // Safe from any thread, also before Run().
    void Stop();

    const Router& Routes() const { return router_; }
    const ServerOptions& Options() const { return options_; }
    ConnectionCounter& Connections() { return connections_; }
    boost::asio::thread_pool& RouteThreads() { return routeThreads_; }

private:
    void Accept();
    void Admit(boost::asio::ip::tcp::socket socket);

    const Router& router_;
    ServerOptions options_;
    // Before the loop, whose end frees the connections still waiting in it.
    ConnectionCounter connections_;
    boost::asio::thread_pool routeThreads_;
    boost::asio::io_context loop_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptPause_;
};

}  // namespace cloudserver
