#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cloudserver {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;
using Handler = std::function<void(const Request&, Response&)>;

// A request's method and path to the handler that answers it. A path is matched whole, without
// its query, and only where no whole path matches by the longest prefix given to GetUnder; HEAD
// is answered as GET without the body. Nothing here touches a socket, so one whole request can be
// answered in a test or a fuzzer just as the server answers it.
class Router {
public:
    void Get(std::string path, Handler handler) { Add("GET", std::move(path), std::move(handler)); }
    void Post(std::string path, Handler handler) { Add("POST", std::move(path), std::move(handler)); }
    void Put(std::string path, Handler handler) { Add("PUT", std::move(path), std::move(handler)); }
    void Patch(std::string path, Handler handler) { Add("PATCH", std::move(path), std::move(handler)); }
    void Delete(std::string path, Handler handler) { Add("DELETE", std::move(path), std::move(handler)); }
    // GET of every path that begins with `prefix` ("/v1/", "/") and that no whole path takes.
    void GetUnder(std::string prefix, Handler handler);
    // Called with the status already set (404 for no route, 500 for a handler that threw, or any
    // failure a handler left without a body) and an empty body, to give that answer its body.
    void SetErrorHandler(Handler handler) { errorHandler_ = std::move(handler); }

    // The answer to `req`, with Content-Length set; never throws. Whether the connection stays
    // open is the caller's to say.
    Response Handle(const Request& req) const;

    // "/v1/health?x=1" -> "/v1/health".
    static std::string_view PathOf(const Request& req);

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
        bool prefix = false;
    };
    void Add(std::string method, std::string path, Handler handler);
    void Answer(const Request& req, Response& res) const;
    const Route* Find(std::string_view method, std::string_view path) const;

    std::vector<Route> routes_;
    Handler errorHandler_;
};

}  // namespace cloudserver
