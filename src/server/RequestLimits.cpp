/*
 * Bounds what the parser accepts for a request and turns a breach into an HTTP refusal. Apply must
 * come before reading, ApplyToBody between head and body, since the route is known only then.
 * CheckHead judges a parsed head, RefusalFor a failed read.
 */
#include "server/RequestLimits.h"

#include <boost/asio/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <fmt/format.h>

#include <iterator>

namespace cloudserver {

namespace http = boost::beast::http;
using cloud::ErrorCode;

void RequestLimits::Apply(RequestParser& parser) const {
    parser.header_limit(static_cast<std::uint32_t>(maxHeadBytes));
    parser.body_limit(maxBodyBytes);
}

void RequestLimits::ApplyToBody(RequestParser& parser) const {
    if (Router::PathOf(parser.get()) == kRunsRoute) parser.body_limit(maxProofBodyBytes);
}

std::optional<Response> RequestLimits::CheckHead(const Request& head) const {
    if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) <= maxHeaders) return std::nullopt;
    return Refusal(431, ErrorCode::BadRequest, fmt::format("a request may carry at most {} headers", maxHeaders));
}

std::optional<Response> RequestLimits::RefusalFor(const boost::system::error_code& ec) const {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return Refusal(431, ErrorCode::BadRequest, fmt::format("the request head is over {} bytes", maxHeadBytes));
    if (ec == http::error::body_limit) return Refusal(413, ErrorCode::PayloadTooLarge, "the body is too large");
    // Beast's HTTP errors share one category, so any one of them identifies it. The two exceptions
    // mean the peer closed the connection; errors of other categories, such as timeouts, fall
    // through to no answer.
    if (ec.category() == http::make_error_code(http::error::bad_method).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message)
        return Refusal(400, ErrorCode::BadRequest, "bad request");
    return std::nullopt;
}

}  // namespace cloudserver
