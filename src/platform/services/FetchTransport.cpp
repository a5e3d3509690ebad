#include "platform/services/HttpTransport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

// The browser's fetch, which never blocks: Send notes the request, AnswerLater sends it, and the
// answer waits here for the same Send made again. One request at a time, as the services' worker
// makes them.
class FetchTransport : public HttpTransport {
public:
    ~FetchTransport() override {
        // An answer still on its way finds nobody to hand it to.
        shared_->alive = false;
    }

    cloud::Result<HttpAnswer> Send(const HttpRequest& request) override {
        if (shared_->answer && shared_->answered == request) {
            cloud::Result<HttpAnswer> a = std::move(*shared_->answer);
            shared_->answer.reset();
            return a;
        }
        shared_->answer.reset();
        pending_ = request;
        return cloud::Error{cloud::ErrorCode::Network, "the answer is on its way"};
    }

    bool AnswerLater(std::function<void()> answered) override {
        if (!pending_) return false;
        auto* flight = new Flight{shared_, std::move(*pending_), std::move(answered), {}};
        pending_.reset();
        const HttpRequest& r = flight->request;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, r.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = 15000;
        flight->headers = {"Content-Type", "application/json"};
        if (!r.token.empty()) {
            flight->auth = "Bearer " + r.token;
            flight->headers.push_back("Authorization");
            flight->headers.push_back(flight->auth.c_str());
        }
        flight->headers.push_back(nullptr);
        attr.requestHeaders = flight->headers.data();
        if (r.method == "POST") {
            attr.requestData = r.body.data();
            attr.requestDataSize = r.body.size();
        }
        attr.userData = flight;
        attr.onsuccess = &Arrived;
        attr.onerror = &Arrived;
        emscripten_fetch(&attr, r.url.c_str());
        return true;
    }

private:
    struct Shared {
        bool alive = true;
        HttpRequest answered;
        std::optional<cloud::Result<HttpAnswer>> answer;
    };
    struct Flight {
        std::shared_ptr<Shared> shared;
        HttpRequest request;
        std::function<void()> answered;
        std::vector<const char*> headers;
        std::string auth;
    };

    static void Arrived(emscripten_fetch_t* fetch) {
        std::unique_ptr<Flight> flight(static_cast<Flight*>(fetch->userData));
        // Status 0: no answer at all (offline, refused, timed out), which the desktop calls a
        // failed connection; any other status is the server's.
        cloud::Result<HttpAnswer> result = cloud::Error{cloud::ErrorCode::Network, "no connection to the server"};
        if (fetch->status != 0)
            result = HttpAnswer{static_cast<long>(fetch->status),
                                std::string(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes))};
        emscripten_fetch_close(fetch);
        if (!flight->shared->alive) return;
        flight->shared->answered = std::move(flight->request);
        flight->shared->answer = std::move(result);
        flight->answered();
    }

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::optional<HttpRequest> pending_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine
