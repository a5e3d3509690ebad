// Bytes as they would arrive on one connection of turtle-cloud: read by the server's own parser
// under its limits, one request after another, each answered by the routes over a SQLite store
// in a temporary folder. Every answer must be a 2xx or a JSON error, and nothing may crash.
#include "cloud/CloudService.h"
#include "server/HttpApi.h"
#include "server/RequestLimits.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace http = boost::beast::http;
using cloudserver::RequestParser;

std::string& StoreFolder() {
    static std::string folder;
    return folder;
}

struct Server {
    Server() {
        StoreFolder() = (std::filesystem::temp_directory_path() / "tp-fuzz-server-XXXXXX").string();
        if (!mkdtemp(StoreFolder().data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(StoreFolder(), ignored);
        });
        service = std::make_unique<cloud::CloudService>(cloud::OpenSqliteStore(StoreFolder() + "/cloud.db"));
        cloudserver::InstallRoutes(routes, *service);
    }
    std::unique_ptr<cloud::CloudService> service;
    cloudserver::Router routes;
    cloudserver::RequestLimits limits;
};

void Check(const cloudserver::Response& answer, bool head) {
    if (answer.result_int() < 200 || answer.result_int() > 599) std::abort();
    if (head || answer.result_int() < 300) return;
    const auto body = nlohmann::json::parse(answer.body(), nullptr, false);
    if (body.is_discarded() || !body.contains("error")) std::abort();  // a refusal without its JSON shape
}

// Feeds `rest` to the parser until it has what `done` asks for; false when the bytes ran out or
// the parser refused them (`ec` says which).
template <class Done>
bool Feed(RequestParser& parser, std::string_view& rest, boost::system::error_code& ec, Done done) {
    while (!done()) {
        std::size_t used = 0;
        if (!rest.empty()) {
            used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
            rest.remove_prefix(used);
            if (ec == http::error::need_more) ec = {};
            if (ec) return false;
        }
        if (used == 0) {
            parser.put_eof(ec);  // the client went away here
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server* server = new Server;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // As many requests as the bytes hold, the way a kept-alive connection reads them.
    for (int i = 0; i < 8 && !rest.empty(); ++i) {
        RequestParser parser;
        server->limits.Apply(parser);
        boost::system::error_code ec;
        if (!Feed(parser, rest, ec, [&] { return parser.is_header_done(); })) {
            if (auto refusal = server->limits.RefusalFor(ec)) Check(*refusal, false);
            return 0;
        }
        if (auto refusal = server->limits.CheckHead(parser.get())) {
            Check(*refusal, false);
            return 0;
        }
        parser.eager(true);
        if (!Feed(parser, rest, ec, [&] { return parser.is_done(); })) {
            if (auto refusal = server->limits.RefusalFor(ec)) Check(*refusal, false);
            return 0;
        }
        const cloudserver::Request& request = parser.get();
        Check(server->routes.Handle(request), request.method() == http::verb::head);
        if (!request.keep_alive()) return 0;
    }
    return 0;
}
