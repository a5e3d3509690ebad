#pragma once

#include "cloud/Error.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::string body;   // JSON, or empty
    std::string token;  // the session's bearer token, or empty

    bool operator==(const HttpRequest&) const = default;
};

struct HttpAnswer {
    long status = 0;
    std::string body;
};

// Carries one request of turtle-cloud's protocol: libcurl on the desktop, the browser's fetch
// in the web build.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // The answer, or a Network error when the server cannot be reached.
    virtual cloud::Result<HttpAnswer> Send(const HttpRequest& request) = 0;
    // The browser cannot wait for an answer: there Send only notes the request and fails, and
    // this then sends it and returns true; `answered` runs on the main thread once the answer
    // is in, and the same Send made again returns it. Everywhere else it returns false.
    virtual bool AnswerLater(std::function<void()> answered) {
        (void)answered;
        return false;
    }
};

std::unique_ptr<HttpTransport> MakeHttpTransport();

}  // namespace engine
