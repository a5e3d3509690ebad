/*
 * Turns HTTP requests into cloud service calls and their results into JSON answers. A handler that
 * takes input reads the JSON body first, then its fields, then the caller, and calls the service
 * last. The helpers for those steps share one convention: an empty optional means the refusal is
 * already in the response, so the handler must return at once without writing again. The handlers
 * keep no state between requests, since the server runs them on a pool of threads.
 */
#include "server/HttpApi.h"

#include "cloud/Log.h"

#include <boost/beast/http/field.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace cloudserver {
namespace {

using cloud::ErrorCode;
using nlohmann::json;
namespace http = boost::beast::http;

// dump() throws on text that is not valid UTF-8, after the status and content type are set. Under
// Guarded that still ends as a clean 500, because SendError comes back through here and overwrites
// all three.
void SendJson(Response& res, int status, const json& body) {
    res.result(static_cast<unsigned>(status));
    res.set(http::field::content_type, "application/json");
    res.body() = body.dump();
}

// The status follows from the error code, so a caller that needs a different one must set it after
// this call, as the 405 and Refusal below do.
void SendError(Response& res, const cloud::Error& error) {
    SendJson(res, cloud::HttpStatusFor(error.code),
             json{{"error", {{"code", static_cast<int>(error.code)}, {"name", cloud::ErrorName(error.code)}, {"message", error.message}}}});
}

void SendError(Response& res, ErrorCode code, const std::string& message) { SendError(res, cloud::Error{code, message}); }

json UserJson(const cloud::UserInfo& user) {
    return json{{"uid", user.uid}, {"email", user.email}, {"displayName", user.displayName}};
}

// expiresAt passes on expiresAtMs unchanged, so clients get the same unit the service uses.
json SessionJson(const cloud::Session& s) {
    return json{{"user", UserJson(s.user)}, {"token", s.token}, {"expiresAt", s.expiresAtMs}};
}

// The body as a JSON object, or an answer already sent.
std::optional<json> Body(const Request& req, Response& res) {
    // With exceptions turned off, bad input comes back as a discarded value. An empty body is bad
    // input too, so a POST without one is refused here.
    json body = json::parse(req.body(), nullptr, false);
    if (body.is_discarded()) {
        SendError(res, ErrorCode::BadRequest, "the body is not JSON");
        return std::nullopt;
    }
    // Valid JSON such as [1] or "x" stops here. A key lookup on it would find nothing, and the
    // client would be told of missing fields instead of the wrong shape.
    if (!body.is_object()) {
        SendError(res, ErrorCode::BadRequest, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// A text field; absent reads as "" so the service gives its own "missing" codes.
std::optional<std::string> TextField(const json& body, const char* name, Response& res) {
    auto it = body.find(name);
    // An explicit null counts as absent, while a number or a list is refused below rather than
    // converted.
    if (it == body.end() || it->is_null()) return std::string();
    if (!it->is_string()) {
        SendError(res, ErrorCode::BadRequest, fmt::format("'{}' must be text", name));
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string BearerToken(const Request& req) {
    const std::string header(req[http::field::authorization]);
    constexpr std::string_view prefix = "Bearer ";
    // The header must be longer than the prefix: "Bearer abc" gives "abc", while "Bearer " alone,
    // another scheme or no header gives an empty string.
    if (header.size() > prefix.size() && header.compare(0, prefix.size(), prefix) == 0) return header.substr(prefix.size());
    return {};
}

// The caller behind the request, or an answer already sent. A request without a token is a
// signed-out caller; a bad or expired token is refused rather than treated as signed out, so
// the client learns that its session ended.
std::optional<cloud::Caller> CallerOf(cloud::CloudService& service, const Request& req, Response& res) {
    // A header that yields no token must be caught here. Its empty token would otherwise reach
    // Authenticate looking just like a request that sent no header, and the client would pass for
    // signed out.
    if (req.find(http::field::authorization) != req.end() && BearerToken(req).empty()) {
        SendError(res, ErrorCode::Unauthenticated, "the Authorization header must be 'Bearer <token>'");
        return std::nullopt;
    }
    auto caller = service.Authenticate(BearerToken(req));
    if (!caller.ok()) {
        SendError(res, caller.error());
        return std::nullopt;
    }
    return caller.value();
}

// Wraps a route so that a std::exception becomes a JSON 500 instead of leaving the route thread's
// task. The handler is copied into the closure, which outlives the InstallRoutes call, and
// whatever status and body it had set before throwing are replaced.
template <class Handler>
cloudserver::Handler Guarded(Handler handler) {
    return [handler](const Request& req, Response& res) {
        try {
            handler(req, res);
        } catch (const std::exception& e) {
            // Never the body or the headers: they may hold a password or a token.
            cloud::Log(cloud::LogLevel::Error, fmt::format("turtle-cloud: {} {} failed: {}", std::string(req.method_string()), Router::PathOf(req), e.what()));
            SendError(res, ErrorCode::Internal, "internal error");
        }
    };
}

}  // namespace

// The handlers hold a bare pointer to `service`, so it must outlive `server`. They can run at the
// same time on several route threads and all share that one service.
void InstallRoutes(Router& server, cloud::CloudService& service) {
    cloud::CloudService* svc = &service;

    server.Get("/v1/health", Guarded([svc](const Request&, Response& res) {
        SendJson(res, 200, json{{"status", "ok"}, {"store", svc->GetStore().Kind()}});
    }));
    // A monitor that probes with another method learns why it got no answer, not "no such route".
    const auto healthOnlyGets = [](const Request& req, Response& res) {
        // SendError sets the status that belongs to BadRequest, so the 405 has to come after it.
        // The JSON body keeps the BadRequest code.
        SendError(res, ErrorCode::BadRequest, "/v1/health answers GET only, not " + std::string(req.method_string()));
        res.result(http::status::method_not_allowed);
        res.set(http::field::allow, "GET");
    };
    server.Post("/v1/health", healthOnlyGets);
    server.Put("/v1/health", healthOnlyGets);
    server.Patch("/v1/health", healthOnlyGets);
    server.Delete("/v1/health", healthOnlyGets);

    // Both routes read the same two fields, so `up` is fixed when the route is installed and picks
    // the service call. A missing email or password arrives there as "".
    auto signInOrUp = [svc](bool up) {
        return Guarded([svc, up](const Request& req, Response& res) {
            auto body = Body(req, res);
            if (!body) return;
            auto email = TextField(*body, "email", res);
            if (!email) return;
            auto password = TextField(*body, "password", res);
            if (!password) return;
            auto session = up ? svc->SignUp(*email, *password) : svc->SignIn(*email, *password);
            if (!session.ok()) return SendError(res, session.error());
            SendJson(res, 200, SessionJson(session.value()));
        });
    };
    server.Post("/v1/auth/signup", signInOrUp(true));
    server.Post("/v1/auth/signin", signInOrUp(false));

    server.Post("/v1/auth/signout", Guarded([svc](const Request& req, Response& res) {
        // The token goes straight to SignOut without CallerOf, so the service alone decides how to
        // answer a token that is absent or no longer valid.
        auto r = svc->SignOut(BearerToken(req));
        if (!r.ok()) return SendError(res, r.error());
        SendJson(res, 200, json::object());
    }));

    server.Get("/v1/auth/user", Guarded([svc](const Request& req, Response& res) {
        auto caller = CallerOf(*svc, req, res);
        if (!caller) return;
        auto user = svc->GetUser(*caller);
        if (!user.ok()) return SendError(res, user.error());
        SendJson(res, 200, json{{"user", UserJson(user.value())}});
    }));

    server.Post("/v1/auth/profile", Guarded([svc](const Request& req, Response& res) {
        auto body = Body(req, res);
        if (!body) return;
        auto name = TextField(*body, "displayName", res);
        if (!name) return;
        // The caller is looked up only once the body has passed, so a malformed request costs no
        // session lookup.
        auto caller = CallerOf(*svc, req, res);
        if (!caller) return;
        auto user = svc->SetDisplayName(*caller, *name);
        if (!user.ok()) return SendError(res, user.error());
        SendJson(res, 200, json{{"user", UserJson(user.value())}});
    }));

    server.Post("/v1/db/get", Guarded([svc](const Request& req, Response& res) {
        auto body = Body(req, res);
        if (!body) return;
        auto path = TextField(*body, "path", res);
        if (!path) return;
        auto caller = CallerOf(*svc, req, res);
        if (!caller) return;
        auto read = svc->GetVersioned(*caller, *path);
        if (!read.ok()) return SendError(res, read.error());
        json answer{{"value", read.value().value}};
        // This tests whether a revision is present, not its value: a revision of 0 is sent, and
        // none at all leaves the key out.
        if (read.value().revision) answer["revision"] = *read.value().revision;
        SendJson(res, 200, answer);
    }));

    server.Post("/v1/db/set", Guarded([svc](const Request& req, Response& res) {
        auto body = Body(req, res);
        if (!body) return;
        auto path = TextField(*body, "path", res);
        if (!path) return;
        // Without this check, indexing the body below would create a null for the absent key, and
        // null removes what is stored at the path.
        if (!body->contains("value")) return SendError(res, ErrorCode::BadRequest, "'value' is missing (null removes)");
        std::optional<std::int64_t> ifRevision;
        // Absent and null both leave the condition empty. 7 is accepted, but 7.0 and "7" are
        // refused.
        if (auto it = body->find("ifRevision"); it != body->end() && !it->is_null()) {
            if (!it->is_number_integer()) return SendError(res, ErrorCode::BadRequest, "'ifRevision' must be a whole number");
            ifRevision = it->get<std::int64_t>();
        }
        auto caller = CallerOf(*svc, req, res);
        if (!caller) return;
        auto r = svc->SetIfRevision(*caller, *path, (*body)["value"], ifRevision);
        if (!r.ok()) return SendError(res, r.error());
        SendJson(res, 200, r.value() ? json{{"revision", *r.value()}} : json::object());
    }));

    server.Post("/v1/db/children", Guarded([svc](const Request& req, Response& res) {
        auto body = Body(req, res);
        if (!body) return;
        auto path = TextField(*body, "path", res);
        if (!path) return;
        auto limit = body->find("limitToLast");
        if (limit == body->end() || !limit->is_number_integer())
            return SendError(res, ErrorCode::BadRequest, "'limitToLast' must be a whole number");
        auto caller = CallerOf(*svc, req, res);
        if (!caller) return;
        const auto n = limit->get<std::int64_t>();
        // The range is checked before narrowing to int, where 4294967297 could turn into 1. So
        // 1000000 passes as it is, while -1 and 1000001 both become 0.
        auto kids = svc->LastChildrenByValue(*caller, *path, n < 0 || n > 1'000'000 ? 0 : static_cast<int>(n));
        if (!kids.ok()) return SendError(res, kids.error());
        json list = json::array();
        // A list of pairs keeps the order the service gave; a JSON object here would sort the
        // children by key.
        for (const auto& [key, value] : kids.value()) list.push_back(json{{"key", key}, {"value", value}});
        SendJson(res, 200, json{{"children", std::move(list)}});
    }));

    // The API's own paths: one that no route above takes is no route, whatever else the server
    // serves beside them (the game's files under "/").
    server.GetUnder("/v1/", [](const Request&, Response& res) { res.result(http::status::not_found); });

    // Unknown routes and wrong methods, and handlers that threw: the same JSON error shape as the
    // refusals above.
    server.SetErrorHandler([](const Request&, Response& res) {
        // A handler that wrote its own error keeps it; only answers without a body are filled in.
        if (!res.body().empty()) return;
        const unsigned status = res.result_int();
        if (status == 404) return SendError(res, ErrorCode::NotFound, "no such route");
        SendError(res, status >= 500 ? ErrorCode::Internal : ErrorCode::BadRequest, status >= 500 ? "internal error" : "bad request");
        // Puts back the status read above, which SendError replaced: an empty 405 gets a
        // BadRequest body and still leaves as 405.
        res.result(status);
    });
}

// Builds a whole answer outside the router, so nothing else fills it in. `status` wins over the
// one `code` maps to, and prepare_payload comes last because it takes Content-Length from the
// finished body.
Response Refusal(unsigned status, ErrorCode code, const std::string& message) {
    Response res{static_cast<http::status>(status), 11};
    SendError(res, code, message);
    res.result(status);
    res.prepare_payload();
    return res;
}

}  // namespace cloudserver
