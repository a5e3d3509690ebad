#include "platform/services/HttpTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>

namespace engine {
namespace {

// libcurl and its TLS stack are some forty shared libraries that a start would load before its
// first frame, for a transport that most runs never use (the embedded services need none): it is
// loaded on the first request instead. The package names it as a dependency by hand, as the
// program no longer links it.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool loaded = false;
};

template <typename F>
bool Bind(void* lib, F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

// Loaded once and kept for the process's life (libcurl must not be unloaded under its own
// global state); null when the library is missing.
const Curl* LoadCurl() {
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        curl.loaded = Bind(lib, curl.globalInit, "curl_global_init") && Bind(lib, curl.easyInit, "curl_easy_init") &&
                      Bind(lib, curl.easyCleanup, "curl_easy_cleanup") && Bind(lib, curl.easyReset, "curl_easy_reset") &&
                      Bind(lib, curl.easySetopt, "curl_easy_setopt") && Bind(lib, curl.easyPerform, "curl_easy_perform") &&
                      Bind(lib, curl.easyGetinfo, "curl_easy_getinfo") &&
                      Bind(lib, curl.easyStrerror, "curl_easy_strerror") &&
                      Bind(lib, curl.slistAppend, "curl_slist_append") && Bind(lib, curl.slistFreeAll, "curl_slist_free_all");
        if (curl.loaded) curl.globalInit(CURL_GLOBAL_DEFAULT);
    });
    return curl.loaded ? &curl : nullptr;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One libcurl handle, so consecutive requests reuse the connection. Used from the services'
// worker thread only.
class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override {
        if (curl_) lib_->easyCleanup(curl_);
    }

    // The password and the token go out in the body and the header and nowhere else: nothing
    // here logs them, and libcurl's verbose mode stays off.
    cloud::Result<HttpAnswer> Send(const HttpRequest& request) override {
        if (!lib_) lib_ = LoadCurl();
        if (!lib_) return cloud::Error{cloud::ErrorCode::Network, "libcurl could not be loaded"};
        const Curl& c = *lib_;
        if (!curl_) curl_ = c.easyInit();
        if (!curl_) return cloud::Error{cloud::ErrorCode::Network, "libcurl could not start"};
        c.easyReset(curl_);
        HttpAnswer answer;
        curl_slist* headers = c.slistAppend(nullptr, "Content-Type: application/json");
        std::string auth;
        if (!request.token.empty()) {
            auth = "Authorization: Bearer " + request.token;
            headers = c.slistAppend(headers, auth.c_str());
        }
        c.easySetopt(curl_, CURLOPT_URL, request.url.c_str());
        c.easySetopt(curl_, CURLOPT_NOSIGNAL, 1L);
        c.easySetopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        c.easySetopt(curl_, CURLOPT_TIMEOUT_MS, 15000L);
        c.easySetopt(curl_, CURLOPT_HTTPHEADER, headers);
        c.easySetopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
        c.easySetopt(curl_, CURLOPT_WRITEDATA, &answer.body);
        if (request.method == "POST") {
            c.easySetopt(curl_, CURLOPT_POST, 1L);
            c.easySetopt(curl_, CURLOPT_POSTFIELDS, request.body.c_str());
            c.easySetopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        }
        const CURLcode rc = c.easyPerform(curl_);
        c.easyGetinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.status);
        c.slistFreeAll(headers);
        if (rc != CURLE_OK) return cloud::Error{cloud::ErrorCode::Network, c.easyStrerror(rc)};
        return answer;
    }

private:
    const Curl* lib_ = nullptr;
    CURL* curl_ = nullptr;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace engine
