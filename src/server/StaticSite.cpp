#include "server/StaticSite.h"

#include "server/Gzip.h"
#include "server/MediaType.h"
#include "server/SitePath.h"

#include <boost/beast/http/field.hpp>
#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace cloudserver {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

// Bigger than anything the game builds; a stray file this large is not read into memory.
constexpr std::uint64_t kMaxFileBytes = 256ull * 1024 * 1024;

// Stable across restarts, so that a browser's copy stays valid when the server comes back.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Whether an If-None-Match list names `tag` (weak comparison, as that header is compared; our
// own tags are strong, so only the client's may carry W/).
bool Matches(std::string_view header, std::string_view tag) {
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (item == "*") return true;
        if (item.starts_with("W/")) item.remove_prefix(2);
        if (item == tag) return true;
    }
    return false;
}

void NotFound(Response& res) {
    res.result(http::status::not_found);
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    res.set(http::field::cache_control, "no-cache");
    res.body() = "404 not found\n";
}

}  // namespace

struct StaticSite::File {
    Identity identity;
    MediaType type;
    std::string bytes;
    std::string gzip;  // empty when compressing saves too little
    std::string etag, gzipEtag;
};

struct StaticSite::Slot {
    Identity identity;
    std::once_flag loaded;
    std::shared_ptr<const File> file;
    std::exception_ptr failure;
};

StaticSite::StaticSite(const fs::path& folder) {
    std::error_code ec;
    root_ = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root_, ec)) throw std::runtime_error(fmt::format("{} is not a folder", folder.string()));
}

StaticSite::~StaticSite() = default;

std::shared_ptr<const StaticSite::File> StaticSite::Load(const std::string& relative) const {
    // The real place, through every link: it must stay inside the folder, and no name on the way
    // from the folder to it may be hidden (a link "a.js" to ".env" serves nothing).
    std::error_code ec;
    const fs::path real = fs::canonical(root_ / relative, ec);
    if (ec) return nullptr;
    const fs::path inside = real.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") return nullptr;
    for (const fs::path& name : inside)
        if (!SitePath::PlainName(name.native())) return nullptr;

    const int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) return nullptr;
    const Identity identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                            static_cast<std::uint64_t>(st.st_size),
                            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};

    std::shared_ptr<Slot> slot;
    {
        std::lock_guard lock(mutex_);
        std::shared_ptr<Slot>& kept = slots_[relative];
        if (!kept || !(kept->identity == identity)) {
            kept = std::make_shared<Slot>();
            kept->identity = identity;
        }
        slot = kept;
    }
    // The first request for this version of the file reads and compresses it; the others that
    // come meanwhile wait for that rather than doing it again.
    std::call_once(slot->loaded, [&] {
        auto file = std::make_shared<File>();
        file->identity = identity;
        file->type = MediaType::ForName(real.filename().native());
        file->bytes.resize(identity.size);
        std::size_t got = 0;
        while (got < file->bytes.size()) {
            const ssize_t n = ::pread(fd, file->bytes.data() + got, file->bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != file->bytes.size()) return;  // changed while read: the next request tries again
        const std::string hash = fmt::format("{:016x}", Fnv1a(file->bytes));
        file->etag = fmt::format("\"{}\"", hash);
        if (file->type.compressible) {
            std::string packed = Gzip::Compress(file->bytes);
            // Only where it pays: the client's unpacking costs time too.
            if (packed.size() + packed.size() / 16 < file->bytes.size()) file->gzip = std::move(packed);
        }
        file->gzipEtag = fmt::format("\"{}-gz\"", hash);
        slot->file = std::move(file);
    });
    if (!slot->file) {
        std::lock_guard lock(mutex_);
        if (auto it = slots_.find(relative); it != slots_.end() && it->second == slot) slots_.erase(it);
    }
    return slot->file;
}

void StaticSite::Answer(const Request& req, Response& res) const {
    const std::optional<std::string> relative = SitePath::FromUrlPath(Router::PathOf(req));
    const std::shared_ptr<const File> file = relative ? Load(*relative) : nullptr;
    if (!file) return NotFound(res);

    const auto acceptEncoding = req[http::field::accept_encoding];
    const bool gzip = !file->gzip.empty() && Gzip::Accepted(std::string_view(acceptEncoding.data(), acceptEncoding.size()));
    const std::string& etag = gzip ? file->gzipEtag : file->etag;
    res.set(http::field::etag, etag);
    res.set(http::field::cache_control, file->type.revalidate ? "no-cache" : "public, max-age=86400");
    if (!file->gzip.empty()) res.set(http::field::vary, "Accept-Encoding");
    res.set("X-Content-Type-Options", "nosniff");

    const auto ifNoneMatch = req.find(http::field::if_none_match);
    if (ifNoneMatch != req.end()) {
        const std::string_view header(ifNoneMatch->value().data(), ifNoneMatch->value().size());
        // Either coding's tag names the same content.
        if (Matches(header, file->etag) || Matches(header, file->gzipEtag)) {
            res.result(http::status::not_modified);
            return;
        }
    }
    res.set(http::field::content_type, std::string(file->type.contentType));
    if (gzip) res.set(http::field::content_encoding, "gzip");
    res.body() = gzip ? file->gzip : file->bytes;
}

void InstallSite(Router& routes, const StaticSite& site) {
    routes.GetUnder("/", [&site](const Request& req, Response& res) { site.Answer(req, res); });
}

}  // namespace cloudserver
