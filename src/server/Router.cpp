/*
 * Chooses a handler by method and path and completes its answer. Handle calls Answer, which looks
 * up the route, runs it and lets the error handler fill an empty failure; the headers are settled
 * last. The route list has no lock, so registration must be over before threads share the router.
 */
#include "server/Router.h"

namespace cloudserver {

namespace http = boost::beast::http;

void Router::Add(std::string method, std::string path, Handler handler) {
    routes_.push_back(Route{std::move(method), std::move(path), std::move(handler)});
}

void Router::GetUnder(std::string prefix, Handler handler) {
    routes_.push_back(Route{"GET", std::move(prefix), std::move(handler), true});
}

std::string_view Router::PathOf(const Request& req) {
    const std::string_view target(req.target().data(), req.target().size());
    return target.substr(0, target.find('?'));
}

const Router::Route* Router::Find(std::string_view method, std::string_view path) const {
    const Route* under = nullptr;
    for (const Route& route : routes_) {
        if (route.method != method) continue;
        // A whole match wins at once, whatever the order of registration. Among prefixes "/v1/"
        // beats "/" for "/v1/x", and the first of two equal ones stays.
        if (!route.prefix && route.path == path) return &route;
        if (route.prefix && path.starts_with(route.path) && (!under || route.path.size() > under->path.size())) under = &route;
    }
    return under;
}

void Router::Answer(const Request& req, Response& res) const {
    std::string_view method(req.method_string().data(), req.method_string().size());
    if (method == "HEAD") method = "GET";
    const Route* route = Find(method, PathOf(req));
    if (!route) {
        res.result(http::status::not_found);
    } else {
        try {
            route->handler(req, res);
        } catch (...) {
            // Drops whatever the handler had set before it threw.
            res = Response{};
            res.result(http::status::internal_server_error);
        }
    }
    if (res.result_int() < 400 || !res.body().empty() || !errorHandler_) return;
    try {
        errorHandler_(req, res);
    } catch (...) {
        res.body().clear();
    }
}

Response Router::Handle(const Request& req) const {
    Response res{http::status::ok, 11};  // HTTP/1.1 whatever the request spoke, as before
    Answer(req, res);
    res.prepare_payload();
    // A 304 has no body, and the length of the body it stands for is not 0.
    if (res.result() == http::status::not_modified) res.erase(http::field::content_length);
    // Cleared only after prepare_payload has measured the body.
    if (req.method() == http::verb::head) res.body().clear();  // Content-Length still tells its size
    return res;
}

}  // namespace cloudserver
