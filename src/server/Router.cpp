#include "server/Router.h"

namespace cloudserver {

namespace http = boost::beast::http;

void Router::Add(std::string method, std::string path, Handler handler) {
    routes_.push_back(Route{std::move(method), std::move(path), std::move(handler)});
}

std::string_view Router::PathOf(const Request& req) {
    const std::string_view target(req.target().data(), req.target().size());
    return target.substr(0, target.find('?'));
}

void Router::Answer(const Request& req, Response& res) const {
    const std::string_view path = PathOf(req);
    std::string_view method(req.method_string().data(), req.method_string().size());
    if (method == "HEAD") method = "GET";
    for (const Route& route : routes_) {
        if (route.method != method || route.path != path) continue;
        try {
            route.handler(req, res);
            return;
        } catch (...) {
            res = Response{};
            res.result(http::status::internal_server_error);
        }
        break;
    }
    if (res.result() == http::status::ok) res.result(http::status::not_found);
    if (!errorHandler_) return;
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
    if (req.method() == http::verb::head) res.body().clear();  // Content-Length still tells its size
    return res;
}

}  // namespace cloudserver
