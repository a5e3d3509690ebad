#include "server/HttpServer.h"

#include "cloud/Log.h"
#include "server/HttpApi.h"
#include "server/HttpConnection.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace cloudserver {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// Files the server keeps open besides its connections: the store's, the log, the listener.
constexpr std::size_t kReservedFiles = 64;

std::size_t ConnectionsTheFileLimitAllows() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 100000;
    return limit.rlim_cur > kReservedFiles * 2 ? static_cast<std::size_t>(limit.rlim_cur) - kReservedFiles : kReservedFiles;
}

}  // namespace

HttpServer::HttpServer(const Router& router, ServerOptions options)
    : router_(router),
      options_(std::move(options)),
      connections_(options_.maxConnections > 0 ? options_.maxConnections : ConnectionsTheFileLimitAllows(),
                   options_.maxConnectionsPerAddress),
      routeThreads_(options_.threads > 0 ? static_cast<std::size_t>(options_.threads)
                                          : std::max<std::size_t>(4, std::thread::hardware_concurrency())),
      acceptor_(loop_),
      acceptPause_(loop_) {}

HttpServer::~HttpServer() {
    Stop();
    routeThreads_.join();
}

int HttpServer::Listen() {
    tcp::resolver resolver(loop_);
    const auto endpoints = resolver.resolve(options_.host, std::to_string(options_.port), tcp::resolver::passive);
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    // A crowd of players connecting at once (a server coming back, say) must not find the
    // queue full and retry a second later.
    acceptor_.listen(asio::socket_base::max_listen_connections);
    return acceptor_.local_endpoint().port();
}

void HttpServer::Run() {
    Accept();
    // One thread is the whole loop: more measured no faster, since the routes run elsewhere.
    loop_.run();
    // Routes still running finish; their answers go nowhere.
    routeThreads_.join();
}

void HttpServer::Stop() {
    asio::post(loop_, [this] {
        error_code ignored;
        acceptor_.close(ignored);
        acceptPause_.cancel();
        loop_.stop();
    });
}

void HttpServer::Accept() {
    acceptor_.async_accept(asio::make_strand(loop_), [this](const error_code& ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of files, say: the waiting connection stays queued, so try again in a moment
            // rather than at once and for ever.
            cloud::Log(cloud::LogLevel::Warning, fmt::format("turtle-cloud: accepting a connection failed: {}", ec.message()));
            acceptPause_.expires_after(std::chrono::milliseconds(50));
            acceptPause_.async_wait([this](const error_code& wec) {
                if (!wec) Accept();
            });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

void HttpServer::Admit(tcp::socket socket) {
    error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    ConnectionCounter::Refused why = ConnectionCounter::Refused::None;
    auto ticket = connections_.TryAdmit(peer.address().to_string(), why);
    if (ticket) return std::make_shared<HttpConnection>(std::move(socket), *this, std::move(*ticket))->Start();
    std::make_shared<HttpConnection>(std::move(socket), *this, ConnectionCounter::Ticket())
        ->Refuse(Refusal(503, cloud::ErrorCode::Unavailable,
                         why == ConnectionCounter::Refused::Address ? "too many connections from this address" : "too many connections"));
}

}  // namespace cloudserver
