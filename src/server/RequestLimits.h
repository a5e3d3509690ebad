#pragma once

#include "server/HttpApi.h"

#include <boost/beast/http/parser.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <optional>

namespace cloudserver {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// What one request may take of the server before it is turned away. The head's cap bounds the
// memory a client holds with headers that never end; the count, the work of a head of tiny ones.
struct RequestLimits {
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = kMaxBodyBytes;
    std::size_t maxProofBodyBytes = kMaxProofBytes;  // POST /v1/runs alone

    // A fresh parser for the next request, held to these limits.
    void Apply(RequestParser& parser) const;
    // Once the head is in: the body limit of its route.
    void ApplyToBody(RequestParser& parser) const;
    // The refusal of a whole head that breaks a limit the parser does not know (the count).
    std::optional<Response> CheckHead(const Request& head) const;
    // The answer to a request that could not be read because of `ec`; none when there is nobody
    // left to answer (the peer went away, the deadline passed).
    std::optional<Response> RefusalFor(const boost::system::error_code& ec) const;
};

}  // namespace cloudserver
