#include "server/HttpConnection.h"

#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <sstream>
#include <sys/socket.h>

namespace cloudserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;

namespace {

// How long a refused or finished client has to read its answer before the socket closes, and how
// much it may still send meanwhile.
constexpr auto kLinger = std::chrono::seconds(1);
constexpr std::size_t kMaxDrainBytes = 256 * 1024;
// What an answer's write may take at most per deadline.
constexpr std::size_t kWritePieceBytes = 256 * 1024;

std::string Serialized(const Response& answer) {
    std::ostringstream out;
    out << answer;
    return out.str();
}

}  // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, HttpServer& server, ConnectionCounter::Ticket ticket)
    : server_(server), stream_(std::move(socket)), idleTimer_(stream_.get_executor()), ticket_(std::move(ticket)) {}

void HttpConnection::Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
        error_code ignored;
        self->stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);  // small answers must not wait for the next packet
        self->WaitForRequest();
    });
}

void HttpConnection::Refuse(Response refusal) {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this(), refusal = std::move(refusal)]() mutable {
        self->Write(std::move(refusal), false);
    });
}

void HttpConnection::WaitForRequest() {
    if (buffer_.size() > 0) return ReadHead();  // the next request came with the last one
    buffer_.shrink_to_fit();                     // an idle connection keeps no buffer
    stream_.expires_never();
    waiting_ = true;
    ArmIdleTimer();
    stream_.socket().async_wait(asio::socket_base::wait_read, [self = shared_from_this()](const error_code& ec) {
        self->waiting_ = false;
        self->idleTimer_.cancel();
        if (ec) return self->stream_.close();
        self->ReadHead();
    });
}

void HttpConnection::ArmIdleTimer() {
    idleTimer_.expires_after(server_.Options().idleTimeout);
    idleTimer_.async_wait([self = shared_from_this()](const error_code& ec) {
        if (!ec) self->OnIdleTimer();
    });
}

void HttpConnection::OnIdleTimer() {
    // A timer that fired just as its wait ended, with the next wait's timer set since, is stale.
    if (!waiting_ || idleTimer_.expiry() > asio::steady_timer::clock_type::now()) return;
    if (!server_.Connections().Crowded()) return ArmIdleTimer();
    ticket_ = ConnectionCounter::Ticket();  // counted out now, so that the next timer sees the room made
    error_code ignored;
    stream_.socket().cancel(ignored);  // the wait ends and the connection with it
}

void HttpConnection::ReadHead() {
    // One deadline for the whole request from its first byte: a client that trickles its bytes
    // cannot keep the connection by sending one now and then.
    stream_.expires_after(server_.Options().requestTimeout);
    parser_.emplace();
    server_.Options().limits.Apply(*parser_);
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](const error_code& ec, std::size_t) { self->OnHead(ec); });
}

void HttpConnection::OnHead(const error_code& ec) {
    if (ec) return Fail(ec);
    if (auto refusal = server_.Options().limits.CheckHead(parser_->get())) return Write(std::move(*refusal), false);
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
        // A client that asks first (libcurl does for larger bodies) sends the body only after this.
        auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        return http::async_write(stream_, *cont, [self = shared_from_this(), cont](const error_code& wec, std::size_t) {
            if (wec) return self->stream_.close();
            self->ReadBody();
        });
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](const error_code& ec, std::size_t) { self->OnRequest(ec); });
}

void HttpConnection::OnRequest(const error_code& ec) {
    if (ec) return Fail(ec);
    stream_.expires_never();
    // The request is whole and nothing more is read until it is answered, so a client that has
    // stopped sending (shut its side) still gets its answer.
    auto request = std::make_shared<Request>(parser_->release());
    parser_.reset();
    asio::post(server_.RouteThreads(), [self = shared_from_this(), request] {
        Response answer = self->server_.Routes().Handle(*request);
        const bool keepAlive = request->keep_alive();
        answer.keep_alive(keepAlive);
        auto bytes = std::make_shared<std::string>(Serialized(answer));
        // Nothing else touches the connection while its request is out here, and an answer
        // nearly always fits the socket's buffer whole: sent from this thread it reaches the
        // client without waiting for the loop to wake. What is left, and what follows, is the
        // strand's.
        const ssize_t n = ::send(self->stream_.socket().native_handle(), bytes->data(), bytes->size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        const std::size_t sent = n > 0 ? static_cast<std::size_t>(n) : 0;
        asio::post(self->stream_.get_executor(), [self, bytes, sent, keepAlive] { self->WriteRest(bytes, sent, keepAlive); });
    });
}

void HttpConnection::Write(Response answer, bool keepAlive) {
    answer.keep_alive(keepAlive);
    WriteRest(std::make_shared<std::string>(Serialized(answer)), 0, keepAlive);
}

void HttpConnection::WriteRest(std::shared_ptr<std::string> bytes, std::size_t sent, bool keepAlive) {
    if (sent >= bytes->size()) return OnWritten(error_code(), keepAlive);
    // Each piece under a deadline of its own: the game's files reach a phone on a slow network as
    // long as it keeps taking bytes, and a client that takes none is dropped as before.
    const std::size_t piece = std::min(kWritePieceBytes, bytes->size() - sent);
    stream_.expires_after(server_.Options().requestTimeout);
    asio::async_write(stream_, asio::buffer(bytes->data() + sent, piece),
                      [self = shared_from_this(), bytes, sent, piece, keepAlive](const error_code& ec, std::size_t) {
                          if (ec) return self->OnWritten(ec, keepAlive);
                          self->WriteRest(bytes, sent + piece, keepAlive);
                      });
}

void HttpConnection::OnWritten(const error_code& ec, bool keepAlive) {
    if (ec) return stream_.close();
    if (!keepAlive) return CloseGently();
    WaitForRequest();
}

void HttpConnection::Fail(const error_code& ec) {
    parser_.reset();
    if (auto refusal = server_.Options().limits.RefusalFor(ec)) return Write(std::move(*refusal), false);
    stream_.close();
}

void HttpConnection::CloseGently() {
    error_code ignored;
    stream_.socket().shutdown(asio::socket_base::shutdown_send, ignored);
    stream_.expires_after(kLinger);
    buffer_.clear();
    Drain();
}

void HttpConnection::Drain() {
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](const error_code& ec, std::size_t n) {
        self->drained_ += n;
        if (ec || self->drained_ > kMaxDrainBytes) return self->stream_.close();
        self->Drain();
    });
}

}  // namespace cloudserver
