// Request paths against the game's files served from a folder that has a hidden file in it, a
// secret beside it and links out of it: no path may bring either secret back, and every name
// SitePath accepts must be a plain relative path.
#include "server/Router.h"
#include "server/SitePath.h"
#include "server/StaticSite.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

std::string& Folder() {
    static std::string folder;
    return folder;
}

struct Site {
    Site() {
        Folder() = (fs::temp_directory_path() / "tp-fuzz-site-XXXXXX").string();
        if (!mkdtemp(Folder().data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        const fs::path root = fs::path(Folder()) / "site";
        fs::create_directories(root / "icons");
        std::ofstream(root / "index.html") << "<p>home</p>";
        std::ofstream(root / "icons" / "a.svg") << "<svg/>";
        std::ofstream(root / ".hidden") << "SECRET";
        std::ofstream(fs::path(Folder()) / "outside.txt") << "SECRET";
        fs::create_symlink(fs::path(Folder()) / "outside.txt", root / "out.txt");
        fs::create_symlink(".hidden", root / "shown.txt");
        site = std::make_unique<cloudserver::StaticSite>(root);
        cloudserver::InstallSite(routes, *site);
    }
    std::unique_ptr<cloudserver::StaticSite> site;
    cloudserver::Router routes;
};

void CheckName(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') std::abort();
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', from);
        const std::string_view name = std::string_view(relative).substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!cloudserver::SitePath::PlainName(name) || name.find('\\') != std::string_view::npos) std::abort();
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Site* s = new Site;
    const std::string target(reinterpret_cast<const char*>(data), size);
    if (const auto relative = cloudserver::SitePath::FromUrlPath(target)) CheckName(*relative);
    cloudserver::Request req{http::verb::get, target, 11};
    const cloudserver::Response res = s->routes.Handle(req);
    if (res.body().find("SECRET") != std::string::npos) std::abort();
    return 0;
}
