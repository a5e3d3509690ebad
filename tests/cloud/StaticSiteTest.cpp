// The game's files served beside the API, through the routes exactly as turtle-cloud wires them
// (InstallRoutes, then InstallSite), answered without a socket.
#include "TestStores.h"

#include "server/HttpApi.h"
#include "server/Router.h"
#include "server/StaticSite.h"

#include <boost/beast/http/field.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;
using cloudserver::Request;
using cloudserver::Response;

// Creates missing parent folders and replaces a file that is already there, which lets a test put
// a new build over an old one. The stream is a temporary, so it is closed and its bytes are
// written out before the next statement runs.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Text that compresses well, as the game's code does.
std::string Text(std::size_t bytes, const std::string& word) {
    // Whole lines are added until the size is reached, so the result may run over by part of a
    // line: Text(10, "n") stops after "n3\n" with 12 bytes. Compare with the stored string's size,
    // not with the number asked for.
    std::string s;
    for (int i = 0; s.size() < bytes; ++i) s += word + std::to_string(i) + "\n";
    return s;
}

// Bytes that do not compress, as a PNG's.
std::string Noise(std::size_t bytes) {
    // The fixed seed gives the same bytes on each run, so whether they compress cannot change
    // between runs. Each 32-bit number gives one byte, its lowest.
    std::mt19937 rng(7);
    std::string s(bytes, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Unpacks a gzip body so that it can be compared with the file it came from. Failures come back as
// a text in angle brackets, which matches none of the files and shows up in the failed comparison.
std::string Gunzip(const std::string& packed) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib take the gzip wrapper only. A bare zlib
    // or deflate stream therefore ends as "<not gzip>", though its content might be right.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "<inflate failed>";
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char buf[65536];
    int rc = Z_OK;
    // Each round unpacks at most 64 KiB and appends what was really produced, the buffer size less
    // avail_out. Input that is cut short makes inflate return Z_BUF_ERROR once it can get no
    // further, so the loop ends and the result is not taken for a whole stream.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : "<not gzip>";
}

// Each test gets its own temporary folder, with the site in a subfolder and the database and a
// secret file beside it. Two routers share one service, one with the API alone and one with the
// site added, so a difference between their answers comes from the site.
class StaticSiteTest : public testing::Test {
protected:
    void SetUp() override {
        siteDir_ = dir_ / "site";
        // Keyed by the path below the site folder; the tests look up here what a body must be. The
        // wasm entry gives its length of 8 because its first byte is zero and a plain C string
        // would end there. The manifest is kept tiny and the PNG random, as the two files that
        // must not be gzipped.
        files_ = {
            {"index.html", Text(6000, "<p>home ")},
            {"turtle-pet.js", Text(20000, "var x")},
            {"turtle-pet.wasm", std::string("\0asm\1\0\0\0", 8) + Text(30000, "code")},
            {"turtle-pet.data", Text(30000, "asset")},
            {"app.webmanifest", R"({"name":"Turtle Pet","icons":[]})"},
            {"sw.js", Text(2000, "self.x")},
            {"icons/icon-192.png", Noise(5000)},
            {"icons/icon.svg", Text(3000, "<path d='M0 0'/>")},
            {"notes.unknownkind", Text(3000, "n")},
        };
        for (const auto& [name, bytes] : files_) Write(siteDir_ / name, bytes);
        // The files that must stay unserved all hold the word "secret", so a test can search any
        // answer for it, whatever the status.
        Write(siteDir_ / ".hidden", "secret");
        Write(siteDir_ / ".git" / "config", "secret");
        Write(siteDir_ / "icons" / ".draft.svg", "secret");
        Write(dir_ / "outside.txt", "secret");
        fs::create_symlink(dir_ / "outside.txt", siteDir_ / "escape.txt");
        fs::create_symlink("../outside.txt", siteDir_ / "icons" / "up.txt");
        fs::create_symlink(".hidden", siteDir_ / "shown.js");
        // A link to a folder, which also makes a loop: site/parent/site leads back to the site.
        // Code that walks this tree must not follow links.
        fs::create_symlink(dir_, siteDir_ / "parent");
        fs::create_symlink("turtle-pet.js", siteDir_ / "same.js");  // a link that stays inside serves its file
        // Opening a pipe for reading waits until somebody writes to it, so a server that opened
        // this one would hang the test instead of failing it. The .js ending makes it look like an
        // ordinary script. If it cannot be made, the ASSERT ends SetUp and the test body is not
        // run.
        ASSERT_EQ(mkfifo((siteDir_ / "pipe.js").c_str(), 0600), 0);

        service_ = std::make_unique<cloud::CloudService>(cloud::OpenSqliteStore((dir_ / "cloud.db").string()));
        cloudserver::InstallRoutes(apiOnly_, *service_);
        cloudserver::InstallRoutes(routes_, *service_);
        // The folder must exist by now, since the constructor throws for one that is missing.
        site_ = std::make_unique<cloudserver::StaticSite>(siteDir_);
        cloudserver::InstallSite(routes_, *site_);
    }
    void TearDown() override {
        std::error_code ec;
        // remove_all deletes links themselves and does not follow them, so the "parent" loop does
        // no harm. With the error_code a failed cleanup does not throw.
        fs::remove_all(dir_, ec);
    }

    // Builds a request as if it had been read from a connection. A header name given twice keeps
    // only its last value, because set replaces.
    static Request Make(http::verb method, const std::string& target, std::vector<std::pair<std::string, std::string>> headers = {},
                        std::string body = {}) {
        Request req{method, target, 11};
        req.set(http::field::host, "t");
        for (const auto& [name, value] : headers) req.set(name, value);
        req.body() = std::move(body);
        // Must come after the body is set, as it works out Content-Length from it. A POST without
        // a body gets a length of 0, a GET without one gets no such header.
        req.prepare_payload();
        return req;
    }
    Response Get(const std::string& target, std::vector<std::pair<std::string, std::string>> headers = {}) const {
        return routes_.Handle(Make(http::verb::get, target, std::move(headers)));
    }
    // A missing header and an empty one both come back as "". Where the difference matters, use
    // find on the response, as the 304 test does for Content-Length.
    static std::string Header(const Response& res, http::field f) { return std::string(res[f]); }

    fs::path dir_ = cloudtest::MakeTempFolder("site");
    fs::path siteDir_;
    std::map<std::string, std::string> files_;
    std::unique_ptr<cloud::CloudService> service_;
    cloudserver::Router apiOnly_;
    cloudserver::Router routes_;
    std::unique_ptr<cloudserver::StaticSite> site_;
};

// One request per row, without Accept-Encoding, so each body must be the file byte for byte. The
// rows also cover a query that is ignored, an escaped letter (%69 is "i"), an unknown ending
// served as plain bytes, and a link inside the folder that gives its target's content.
TEST_F(StaticSiteTest, EachKindOfFileHasItsTypeAndCacheRule) {
    struct Case {
        std::string path;
        std::string type;
        std::string cache;
        std::string file;  // what the body must be
    };
    // "no-cache" lets a browser keep its copy but makes it ask before each use, which a matching
    // tag answers cheaply with a 304. The icons may be used for a day unasked: 24 * 60 * 60 =
    // 86400 seconds.
    const std::string revalidate = "no-cache";
    const std::string day = "public, max-age=86400";
    const std::vector<Case> cases = {
        {"/", "text/html; charset=utf-8", revalidate, "index.html"},
        {"/index.html", "text/html; charset=utf-8", revalidate, "index.html"},
        {"/index.html?scene=3&seed=7&dump-save", "text/html; charset=utf-8", revalidate, "index.html"},
        {"/turtle-pet.js", "text/javascript; charset=utf-8", revalidate, "turtle-pet.js"},
        {"/turtle-pet.wasm", "application/wasm", revalidate, "turtle-pet.wasm"},
        {"/turtle-pet.data", "application/octet-stream", revalidate, "turtle-pet.data"},
        {"/app.webmanifest", "application/manifest+json", revalidate, "app.webmanifest"},
        {"/sw.js", "text/javascript; charset=utf-8", revalidate, "sw.js"},
        {"/icons/icon-192.png", "image/png", day, "icons/icon-192.png"},
        {"/icons/icon.svg", "image/svg+xml", day, "icons/icon.svg"},
        {"/icons/%69con.svg", "image/svg+xml", day, "icons/icon.svg"},
        {"/notes.unknownkind", "application/octet-stream", revalidate, "notes.unknownkind"},
        {"/same.js", "text/javascript; charset=utf-8", revalidate, "turtle-pet.js"},
    };
    for (const Case& c : cases) {
        const Response res = Get(c.path);
        EXPECT_EQ(res.result_int(), 200) << c.path;
        EXPECT_EQ(Header(res, http::field::content_type), c.type) << c.path;
        EXPECT_EQ(Header(res, http::field::cache_control), c.cache) << c.path;
        EXPECT_EQ(Header(res, http::field::content_encoding), "") << c.path << ": gzip without asking";
        EXPECT_EQ(res.body(), files_.at(c.file)) << c.path;
        EXPECT_EQ(Header(res, http::field::content_length), std::to_string(files_.at(c.file).size())) << c.path;
        EXPECT_FALSE(Header(res, http::field::etag).empty()) << c.path;
    }
}

// The header rows pin down how preferences are read: names ignore case, "*" stands for gzip unless
// gzip is named itself, so "gzip;q=0.000, *" is a refusal, and a weight that is not a number
// counts as a refusal too.
TEST_F(StaticSiteTest, GzipOnlyWhenTheClientTakesItAndItPays) {
    struct Case {
        std::string path;
        std::string acceptEncoding;  // "-" for no header
        bool gzipped;
    };
    const std::vector<Case> cases = {
        {"/turtle-pet.wasm", "gzip, deflate, br", true},
        {"/turtle-pet.wasm", "GZIP", true},
        {"/turtle-pet.wasm", "x-gzip", true},
        {"/turtle-pet.wasm", "br;q=1.0, gzip;q=0.5", true},
        {"/turtle-pet.wasm", "*", true},
        {"/turtle-pet.wasm", "identity, *;q=0.1", true},
        {"/turtle-pet.wasm", "-", false},
        {"/turtle-pet.wasm", "", false},
        {"/turtle-pet.wasm", "br, deflate", false},
        {"/turtle-pet.wasm", "gzip;q=0", false},
        {"/turtle-pet.wasm", "gzip;q=0.000, *", false},
        {"/turtle-pet.wasm", "*;q=0", false},
        {"/turtle-pet.wasm", "gzip;q=nonsense", false},
        {"/turtle-pet.data", "gzip", true},
        {"/turtle-pet.js", "gzip", true},
        {"/", "gzip", true},
        {"/icons/icon.svg", "gzip", true},
        {"/icons/icon-192.png", "gzip", false},  // compressed already: served as it is
        {"/app.webmanifest", "gzip", false},     // too small to gain
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> headers;
        // "-" leaves the header out, while "" sends it with an empty value; both must give the
        // plain file.
        if (c.acceptEncoding != "-") headers.emplace_back("Accept-Encoding", c.acceptEncoding);
        const Response res = Get(c.path, headers);
        // Turns the path into a key of files_: "/" is index.html, and "/icons/icon.svg" loses its
        // first slash.
        const std::string file = files_.at(c.path == "/" ? "index.html" : c.path.substr(1));
        ASSERT_EQ(res.result_int(), 200) << c.path;
        EXPECT_EQ(Header(res, http::field::content_encoding), c.gzipped ? "gzip" : "") << c.path << " with " << c.acceptEncoding;
        EXPECT_EQ(c.gzipped ? Gunzip(res.body()) : res.body(), file) << c.path << " with " << c.acceptEncoding;
        if (c.gzipped) {
            // Packing has to pay clearly: the wasm of about 30000 bytes must arrive in under about
            // 15000.
            EXPECT_LT(res.body().size(), file.size() / 2) << c.path;
        }
        // A shared cache must keep the two codings apart.
        const bool hasBoth = c.path != "/icons/icon-192.png" && c.path != "/app.webmanifest";
        // Vary is expected on the plain answer as well, for instance for "br, deflate". Without it
        // a cache could hand a stored plain or gzipped copy to a client that asked for the other.
        // A file with a single form needs no Vary.
        EXPECT_EQ(Header(res, http::field::vary), hasBoth ? "Accept-Encoding" : "") << c.path;
    }
}

// Tags are read from real answers and never spelled out, so the way they are computed may change
// as long as they follow the content and the coding.
TEST_F(StaticSiteTest, AMatchingTagIsANotModifiedWithoutBody) {
    const Response plain = Get("/turtle-pet.wasm");
    const Response packed = Get("/turtle-pet.wasm", {{"Accept-Encoding", "gzip"}});
    const std::string tag = Header(plain, http::field::etag);
    const std::string gzTag = Header(packed, http::field::etag);
    ASSERT_NE(tag, gzTag) << "the two codings are two representations";
    EXPECT_EQ(Header(Get("/turtle-pet.wasm"), http::field::etag), tag) << "the tag is the content's, the same each time";

    struct Case {
        std::string ifNoneMatch;
        std::string acceptEncoding;
        int status;
    };
    // The rows rely on a strong tag, a quoted text without W/ in front: substr(1, size - 2) takes
    // off just the two quotes, turning "abc" in quotes into abc. Putting W/ in front must still
    // match, as If-None-Match compares weakly.
    const std::vector<Case> cases = {
        {tag, "", 304},
        {gzTag, "gzip", 304},
        {gzTag, "", 304},  // the same content in the other coding
        {"W/" + tag, "", 304},
        {"\"other\", " + tag, "", 304},
        {"*", "", 304},
        {"\"other\"", "", 200},
        {tag.substr(1, tag.size() - 2), "", 200},  // a tag without its quotes is another text
        {"", "", 200},
    };
    for (const Case& c : cases) {
        const Response res = Get("/turtle-pet.wasm", {{"If-None-Match", c.ifNoneMatch}, {"Accept-Encoding", c.acceptEncoding}});
        EXPECT_EQ(res.result_int(), c.status) << c.ifNoneMatch;
        if (c.status != 304) continue;
        EXPECT_TRUE(res.body().empty());
        EXPECT_EQ(res.find(http::field::content_length), res.end()) << "a 304's body is not 0 bytes long";
        // The 304 carries the tag of the coding this request would have got, not the one it sent:
        // gzTag sent without gzip is answered with the plain tag.
        EXPECT_EQ(Header(res, http::field::etag), c.acceptEncoding == "gzip" ? gzTag : tag);
        EXPECT_EQ(Header(res, http::field::cache_control), "no-cache");
    }

    // A new build: the old tag no longer matches, and the new bytes come.
    Write(siteDir_ / "turtle-pet.wasm", "new build");
    const Response rebuilt = Get("/turtle-pet.wasm", {{"If-None-Match", tag}});
    EXPECT_EQ(rebuilt.result_int(), 200);
    EXPECT_EQ(rebuilt.body(), "new build");
    EXPECT_NE(Header(rebuilt, http::field::etag), tag);
}

TEST_F(StaticSiteTest, HeadTellsTheSizeWithoutTheBody) {
    for (const std::string encoding : {"", "gzip"}) {
        const Response get = Get("/turtle-pet.js", {{"Accept-Encoding", encoding}});
        const Response head = routes_.Handle(Make(http::verb::head, "/turtle-pet.js", {{"Accept-Encoding", encoding}}));
        EXPECT_EQ(head.result_int(), 200);
        EXPECT_TRUE(head.body().empty());
        // The length must be that of the body a GET with the same headers gets, so with gzip it is
        // the packed size and not the file's.
        EXPECT_EQ(Header(head, http::field::content_length), std::to_string(get.body().size())) << encoding;
        EXPECT_EQ(Header(head, http::field::etag), Header(get, http::field::etag));
        EXPECT_EQ(Header(head, http::field::content_encoding), Header(get, http::field::content_encoding));
    }
}

// Each target must give the same 404 whether the file is missing, hidden or of the wrong kind, so
// the status does not tell what exists. The escapes stand for characters that matter in paths: %2e
// is a dot, %2f a slash, %5c a backslash. %00 is a zero byte, at which a C string would end and
// leave "index.html". The last escapes are incomplete or not hexadecimal.
TEST_F(StaticSiteTest, NothingOutsideThePlainFilesOfTheFolderIsServed) {
    const std::vector<std::string> refused = {
        "/../outside.txt",
        "/icons/../../outside.txt",
        "/%2e%2e/outside.txt",
        "/%2E%2E%2Foutside.txt",
        "/icons%2f..%2f..%2foutside.txt",
        "/icons/..%5c..%5coutside.txt",
        "/..\\outside.txt",
        "/icons/../index.html",  // inside, but no path with a parent name is taken
        "/./index.html",
        "//etc/passwd",
        "/%2fetc/passwd",
        "/etc/passwd",
        "/" + (dir_ / "outside.txt").string(),
        "/.hidden",
        "/%2ehidden",
        "/.git/config",
        "/icons/.draft.svg",
        "/escape.txt",    // a link out of the folder
        "/icons/up.txt",  // a relative one
        "/parent/outside.txt",
        "/shown.js",  // a plain name that is a link to a hidden file
        "/pipe.js",   // not a regular file: never opened for reading
        "/icons",
        "/icons/",
        "/index.html/",
        "/index.html%00.png",
        "/index.html%",
        "/index.html%4",
        "/index.html%zz",
        "/nothing.js",
        "/v1",
        "/" + std::string(2000, 'a'),
        "http://t/index.html",
        "*",
    };
    for (const std::string& target : refused) {
        const Response res = Get(target);
        EXPECT_EQ(res.result_int(), 404) << target;
        // Checked apart from the status, so that a 404 that still carried content would fail.
        // "home" is the word index.html is filled with, for the targets that point at it.
        EXPECT_EQ(res.body().find("secret"), std::string::npos) << target;
        EXPECT_EQ(res.body().find("home"), std::string::npos) << target;
    }
    // The pages' own 404 is a short text a person can read in a browser.
    const Response missing = Get("/nothing.js");
    EXPECT_EQ(Header(missing, http::field::content_type), "text/plain; charset=utf-8");
    EXPECT_EQ(missing.body(), "404 not found\n");
}

// Sends each request to both routers and compares the answers, so no expected API answer is
// written down here and the API can change without touching the list. "/v1/index.html" checks that
// a page's name below the API's prefix stays with the API.
TEST_F(StaticSiteTest, TheApiAnswersAsItDoesWithoutTheSite) {
    const std::vector<Request> requests = {
        Make(http::verb::get, "/v1/health"),
        Make(http::verb::head, "/v1/health"),
        Make(http::verb::post, "/v1/health"),
        Make(http::verb::get, "/v1/nothing/here"),
        Make(http::verb::get, "/v1/"),
        Make(http::verb::get, "/v1/index.html"),
        Make(http::verb::get, "/v1/auth/user"),
        Make(http::verb::get, "/v1/auth/user", {{"Authorization", "Bearer nonsense"}}),
        Make(http::verb::post, "/v1/db/get", {{"Content-Type", "application/json"}}, R"({"path":"version"})"),
        Make(http::verb::post, "/v1/db/get", {}, "{\"path\":"),
        Make(http::verb::post, "/v1/auth/signin", {}, R"({"email":"a@b.co","password":"wrong"})"),
        Make(http::verb::delete_, "/v1/db/set"),
        Make(http::verb::post, "/index.html"),  // the site is read-only: no route, as before
        Make(http::verb::put, "/"),
    };
    for (const Request& req : requests) {
        const Response with = routes_.Handle(req);
        const Response without = apiOnly_.Handle(req);
        const std::string what = std::string(req.method_string()) + " " + std::string(req.target());
        EXPECT_EQ(with.result_int(), without.result_int()) << what;
        EXPECT_EQ(with.body(), without.body()) << what;
        EXPECT_EQ(Header(with, http::field::content_type), Header(without, http::field::content_type)) << what;
    }
    // And the unknown API path keeps the API's JSON error, not the pages' text.
    const auto body = nlohmann::json::parse(Get("/v1/nothing").body(), nullptr, false);
    // Parsing is told not to throw, so a text answer gives a discarded value. The ASSERT stops the
    // test before that value is indexed.
    ASSERT_FALSE(body.is_discarded());
    EXPECT_EQ(body["error"]["code"], 3);
}

// Covers both a path that does not exist and one that is a file. EXPECT_THROW also accepts types
// derived from runtime_error, such as filesystem_error.
TEST(StaticSiteFolder, AFolderThatIsNotThereIsRefusedAtStart) {
    EXPECT_THROW(cloudserver::StaticSite("/nonexistent/turtle-site"), std::runtime_error);
    const auto dir = cloudtest::MakeTempFolder("site-file");
    Write(dir / "file", "x");
    EXPECT_THROW(cloudserver::StaticSite(dir / "file"), std::runtime_error);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

// The repository's own web/ files as the server serves them: the manifest a browser installs
// from, and every icon it names, with the types the browser checks.
TEST(WebFolder, TheManifestAndEverythingItNamesAreServed) {
    // Only the site is installed, without the API routes. It is declared before the router and so
    // outlives it.
    const cloudserver::StaticSite site(TP_WEB_DIR);
    cloudserver::Router routes;
    cloudserver::InstallSite(routes, site);
    auto get = [&](const std::string& path) { return routes.Handle(Request{http::verb::get, path, 11}); };

    const Response manifestAnswer = get("/app.webmanifest");
    ASSERT_EQ(manifestAnswer.result_int(), 200);
    EXPECT_EQ(std::string(manifestAnswer[http::field::content_type]), "application/manifest+json");
    EXPECT_EQ(std::string(manifestAnswer[http::field::cache_control]), "no-cache");
    const auto manifest = nlohmann::json::parse(manifestAnswer.body(), nullptr, false);
    ASSERT_FALSE(manifest.is_discarded());
    // value gives the default for a missing key, so a field that was dropped shows as a failed
    // comparison and not as an exception.
    EXPECT_EQ(manifest.value("name", ""), "Turtle Pet");
    EXPECT_EQ(manifest.value("display", ""), "fullscreen");
    EXPECT_EQ(manifest.value("orientation", ""), "portrait");
    // A relative start is resolved against the manifest's own address, so the game can also be
    // installed from a subfolder.
    EXPECT_EQ(manifest.value("start_url", ""), "./");
    std::set<std::string> sizes;
    bool maskable = false;
    for (const auto& icon : manifest.at("icons")) {
        const std::string src = icon.at("src");
        // The icon paths must be written without a leading "/" or "./", because targets such as
        // "//x" and "/./x" are refused with 404.
        const Response res = get("/" + src);
        EXPECT_EQ(res.result_int(), 200) << src;
        EXPECT_EQ(std::string(res[http::field::content_type]), icon.at("type").get<std::string>()) << src;
        if (icon.at("type") == "image/png") {
            // The PNG's own header says its size: it must be the one the manifest claims.
            ASSERT_GE(res.body().size(), 24u) << src;
            // Reads four bytes, highest first: 00 00 02 00 gives 2 << 8 = 512. The cast to
            // unsigned matters, since a width of 192 is the byte C0, which a signed char would
            // turn negative. In a PNG the width is at offset 16 and the height at 20, after the
            // 8-byte signature and the header chunk's length and name, hence the 24 bytes required
            // above.
            auto be32 = [&](std::size_t at) {
                const auto* b = reinterpret_cast<const unsigned char*>(res.body().data() + at);
                return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
            };
            EXPECT_EQ(std::to_string(be32(16)) + "x" + std::to_string(be32(20)), icon.at("sizes").get<std::string>()) << src;
            // Only PNG sizes that matched their image are counted as wanted ones here, so an SVG
            // entry cannot stand in for the two required below.
            sizes.insert(icon.at("sizes").get<std::string>());
        }
        // The purpose must be exactly "maskable"; an icon marked "any maskable" does not count.
        // One such icon is enough.
        maskable = maskable || icon.value("purpose", "") == "maskable";
    }
    EXPECT_TRUE(sizes.count("192x192") && sizes.count("512x512")) << "browsers install with these two";
    EXPECT_TRUE(maskable);
    // Neither script is named in the manifest, so they are checked by name. They must be
    // revalidated, or a browser could go on running an old one after a new build.
    for (const std::string script : {"/sw.js", "/install.js"}) {
        const Response res = get(script);
        EXPECT_EQ(res.result_int(), 200) << script;
        EXPECT_EQ(std::string(res[http::field::content_type]), "text/javascript; charset=utf-8") << script;
        EXPECT_EQ(std::string(res[http::field::cache_control]), "no-cache") << script;
    }
}
