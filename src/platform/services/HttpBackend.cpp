#include "platform/services/CloudBackend.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace engine {
namespace {

using cloud::ErrorCode;
using nlohmann::json;

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// turtle-cloud's protocol (docs/cloud-protocol.md) through one libcurl handle, so consecutive
// requests reuse the connection. Used from the worker thread only.
class HttpBackend : public CloudBackend {
public:
    explicit HttpBackend(std::string baseUrl) : base_(std::move(baseUrl)) {
        while (!base_.empty() && base_.back() == '/') base_.pop_back();
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~HttpBackend() override {
        if (curl_) curl_easy_cleanup(curl_);
    }

    cloud::Result<cloud::Nothing> Check() override {
        auto r = Call("GET", "/v1/health", nullptr, {});
        if (!r.ok()) return r.error();
        return cloud::Nothing{};
    }
    cloud::Result<cloud::Session> SignUp(const std::string& email, const std::string& password) override {
        return SessionOf(Call("POST", "/v1/auth/signup", json{{"email", email}, {"password", password}}, {}));
    }
    cloud::Result<cloud::Session> SignIn(const std::string& email, const std::string& password) override {
        return SessionOf(Call("POST", "/v1/auth/signin", json{{"email", email}, {"password", password}}, {}));
    }
    cloud::Result<cloud::UserInfo> SetDisplayName(const std::string& token, const std::string& name) override {
        auto r = Call("POST", "/v1/auth/profile", json{{"displayName", name}}, token);
        if (!r.ok()) return r.error();
        return UserOf(r.value().value("user", json::object()));
    }
    cloud::Result<cloud::Nothing> SignOut(const std::string& token) override {
        auto r = Call("POST", "/v1/auth/signout", json::object(), token);
        if (!r.ok()) return r.error();
        return cloud::Nothing{};
    }
    cloud::Result<cloud::Versioned> Get(const std::string& token, const std::string& path) override {
        auto r = Call("POST", "/v1/db/get", json{{"path", path}}, token);
        if (!r.ok()) return r.error();
        return cloud::Versioned{r.value().value("value", json()), RevisionOf(r.value())};
    }
    cloud::Result<std::optional<std::int64_t>> Set(const std::string& token, const std::string& path, const json& value,
                                                   std::optional<std::int64_t> ifRevision) override {
        json body{{"path", path}, {"value", value}};
        if (ifRevision) body["ifRevision"] = *ifRevision;
        auto r = Call("POST", "/v1/db/set", body, token);
        if (!r.ok()) return r.error();
        return RevisionOf(r.value());
    }
    cloud::Result<cloud::Nothing> PostRun(const std::string& token, const json& proof) override {
        auto r = Call("POST", "/v1/runs", proof, token);
        if (!r.ok()) return r.error();
        return cloud::Nothing{};
    }
    cloud::Result<cloud::Children> LastChildrenByValue(const std::string& token, const std::string& path, int limit) override {
        auto r = Call("POST", "/v1/db/children", json{{"path", path}, {"limitToLast", limit}}, token);
        if (!r.ok()) return r.error();
        cloud::Children out;
        const json list = r.value().value("children", json::array());
        if (!list.is_array()) return cloud::Error{ErrorCode::Internal, "the server's answer has no children list"};
        for (const auto& item : list) {
            if (!item.is_object() || !item.contains("key") || !item["key"].is_string())
                return cloud::Error{ErrorCode::Internal, "the server's answer has a child without a key"};
            out.emplace_back(item["key"].get<std::string>(), item.value("value", json()));
        }
        return out;
    }
    std::string Identity() const override { return "networked:" + base_; }

private:
    static std::optional<std::int64_t> RevisionOf(const json& answer) {
        auto it = answer.find("revision");
        if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<std::int64_t>();
    }
    static cloud::Result<cloud::UserInfo> UserOf(const json& u) {
        if (!u.is_object()) return cloud::Error{ErrorCode::Internal, "the server's answer has no user"};
        return cloud::UserInfo{u.value("uid", ""), u.value("email", ""), u.value("displayName", "")};
    }
    static cloud::Result<cloud::Session> SessionOf(const cloud::Result<json>& r) {
        if (!r.ok()) return r.error();
        auto user = UserOf(r.value().value("user", json()));
        if (!user.ok()) return user.error();
        const json& body = r.value();
        if (!body.contains("token") || !body["token"].is_string())
            return cloud::Error{ErrorCode::Internal, "the server's answer has no session"};
        return cloud::Session{user.value(), body["token"].get<std::string>(), body.value("expiresAt", std::int64_t{0})};
    }

    // One request. The password and the token go out in the body and the header and nowhere
    // else: nothing here logs them, and libcurl's verbose mode stays off.
    cloud::Result<json> Call(const char* method, const std::string& route, const json& body, const std::string& token) {
        if (!curl_) curl_ = curl_easy_init();
        if (!curl_) return cloud::Error{ErrorCode::Network, "libcurl could not start"};
        curl_easy_reset(curl_);
        const std::string url = base_ + route;
        std::string payload;
        try {
            payload = body.is_null() ? std::string() : body.dump();
        } catch (const json::exception&) {
            // Text typed by the player that is not UTF-8 cannot travel as JSON.
            return cloud::Error{ErrorCode::BadRequest, "the request holds text that is not UTF-8"};
        }
        std::string answer;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        std::string auth;
        if (!token.empty()) {
            auth = "Authorization: Bearer " + token;
            headers = curl_slist_append(headers, auth.c_str());
        }
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer);
        if (std::string_view(method) == "POST") {
            curl_easy_setopt(curl_, CURLOPT_POST, 1L);
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, payload.c_str());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
        }
        const CURLcode rc = curl_easy_perform(curl_);
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        if (rc != CURLE_OK)
            return cloud::Error{ErrorCode::Network, fmt::format("cannot reach {}: {}", base_, curl_easy_strerror(rc))};
        json parsed = json::parse(answer, nullptr, false);
        if (status == 200) {
            if (parsed.is_discarded() || !parsed.is_object())
                return cloud::Error{ErrorCode::Internal, "the server's answer is not JSON"};
            return parsed;
        }
        if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
            const json& e = parsed["error"];
            const int code = e.value("code", 1);
            return cloud::Error{cloud::ErrorCodeFromInt(code), e.value("message", std::string("refused"))};
        }
        return cloud::Error{ErrorCode::Internal, fmt::format("the server answered HTTP {}", status)};
    }

    std::string base_;
    CURL* curl_ = nullptr;
};

}  // namespace

std::unique_ptr<CloudBackend> MakeHttpBackend(const std::string& baseUrl) { return std::make_unique<HttpBackend>(baseUrl); }

}  // namespace engine
