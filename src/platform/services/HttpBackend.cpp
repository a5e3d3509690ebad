/*
 * Turns each cloud request into one HTTP request and the JSON that comes back into a typed result.
 * The request methods name a route and pick fields from the answer; Call builds the request, sends
 * it through transport_ and sorts the outcome into a JSON object or an error. In the web build the
 * first Send fails with Network and AnswerLater does the sending, so the caller has to repeat the
 * call with the same arguments to collect the answer.
 */
#include "platform/services/CloudBackend.h"
#include "platform/services/HttpTransport.h"

#include <fmt/format.h>

namespace engine {
namespace {

using cloud::ErrorCode;
using nlohmann::json;

// turtle-cloud's protocol (docs/cloud-protocol.md) over the platform's HTTP transport. Used from
// the services' worker only.
class HttpBackend : public CloudBackend {
public:
    // Routes start with a slash, so trailing ones are cut from the base: "host//" becomes "host",
    // and a lone "/" becomes the empty address.
    explicit HttpBackend(std::string baseUrl) : base_(std::move(baseUrl)) {
        while (!base_.empty() && base_.back() == '/') base_.pop_back();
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
        // A missing user reads as an empty object here and gives empty fields, whereas SessionOf
        // defaults it to null and so fails.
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
        // The key is left out when no revision was given; a given 0 is still sent.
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
        // A missing list counts as an empty one, but a null or other non-array value is an error.
        const json list = r.value().value("children", json::array());
        if (!list.is_array()) return cloud::Error{ErrorCode::Internal, "the server's answer has no children list"};
        for (const auto& item : list) {
            // The tests run in this order because the const operator[] may only be used on a key
            // that exists. One bad child fails the whole answer.
            if (!item.is_object() || !item.contains("key") || !item["key"].is_string())
                return cloud::Error{ErrorCode::Internal, "the server's answer has a child without a key"};
            out.emplace_back(item["key"].get<std::string>(), item.value("value", json()));
        }
        return out;
    }
    std::string Identity() const override { return "networked:" + base_; }
    bool AnswerLater(std::function<void()> answered) override { return transport_->AnswerLater(std::move(answered)); }

private:
    static std::optional<std::int64_t> RevisionOf(const json& answer) {
        auto it = answer.find("revision");
        // Only a JSON integer counts: 7 is read, while 7.0, "7" and a missing key give no
        // revision.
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

    // One request, made by the transport; the answer read here, the same on every platform.
    cloud::Result<json> Call(const char* method, const std::string& route, const json& body, const std::string& token) {
        // FetchTransport matches a repeated request by method, URL, body and token, so equal
        // arguments must build an equal request.
        HttpRequest request{method, base_ + route, {}, token};
        if (!body.is_null()) {
            // Text typed by the player that is not UTF-8 cannot travel as JSON. Found without an
            // exception, which the web build does not catch: only such text dumps differently
            // when bad bytes are dropped and when they are replaced.
            request.body = body.dump(-1, ' ', false, json::error_handler_t::ignore);
            // Take "a", a stray byte 0xFF and "b": the first dump keeps "ab", the second puts a
            // replacement character between them, so they differ and nothing is sent.
            if (request.body != body.dump(-1, ' ', false, json::error_handler_t::replace))
                return cloud::Error{ErrorCode::BadRequest, "the request holds text that is not UTF-8"};
        }
        const cloud::Result<HttpAnswer> sent = transport_->Send(request);
        if (!sent.ok())
            return cloud::Error{ErrorCode::Network, fmt::format("cannot reach {}: {}", Server(), sent.error().message)};
        const long status = sent.value().status;
        // With exceptions turned off, malformed or empty text gives a discarded value, which the
        // tests below look for.
        json parsed = json::parse(sent.value().body, nullptr, false);
        if (status == 200) {
            // The methods call value() on the result, which throws on anything but an object, so
            // other JSON stops here.
            if (parsed.is_discarded() || !parsed.is_object())
                return cloud::Error{ErrorCode::Internal, "the server's answer is not JSON"};
            return parsed;
        }
        // An error object decides the code, not the HTTP status. Without one, as with a 503 that
        // carries an HTML page, the code is Internal and the status appears only in the message.
        if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
            const json& e = parsed["error"];
            const int code = e.value("code", 1);
            return cloud::Error{cloud::ErrorCodeFromInt(code), e.value("message", std::string("refused"))};
        }
        return cloud::Error{ErrorCode::Internal, fmt::format("the server answered HTTP {}", status)};
    }
    // An empty address is the server that served the page (the web build's same origin).
    std::string Server() const { return base_.empty() ? std::string("the page's server") : base_; }

    std::string base_;
    // In the web build this holds the noted request and the waiting answer, so a repeat must go
    // through the same backend.
    std::unique_ptr<HttpTransport> transport_ = MakeHttpTransport();
};

}  // namespace

std::unique_ptr<CloudBackend> MakeHttpBackend(const std::string& baseUrl) { return std::make_unique<HttpBackend>(baseUrl); }

}  // namespace engine
