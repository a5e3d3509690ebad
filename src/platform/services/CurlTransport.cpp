#include "platform/services/HttpTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace engine {
namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One libcurl handle, so consecutive requests reuse the connection. Used from the services'
// worker thread only.
class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~CurlTransport() override {
        if (curl_) curl_easy_cleanup(curl_);
    }

    // The password and the token go out in the body and the header and nowhere else: nothing
    // here logs them, and libcurl's verbose mode stays off.
    cloud::Result<HttpAnswer> Send(const HttpRequest& request) override {
        if (!curl_) curl_ = curl_easy_init();
        if (!curl_) return cloud::Error{cloud::ErrorCode::Network, "libcurl could not start"};
        curl_easy_reset(curl_);
        HttpAnswer answer;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        std::string auth;
        if (!request.token.empty()) {
            auth = "Authorization: Bearer " + request.token;
            headers = curl_slist_append(headers, auth.c_str());
        }
        curl_easy_setopt(curl_, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.body);
        if (request.method == "POST") {
            curl_easy_setopt(curl_, CURLOPT_POST, 1L);
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        }
        const CURLcode rc = curl_easy_perform(curl_);
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.status);
        curl_slist_free_all(headers);
        if (rc != CURLE_OK) return cloud::Error{cloud::ErrorCode::Network, curl_easy_strerror(rc)};
        return answer;
    }

private:
    CURL* curl_ = nullptr;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace engine
