// A load generator for turtle-cloud on loopback. It seeds a store (a board of 100,000 entries
// and one player per connection), starts the real server on a free port, then drives the two
// requests a game sends most, each for a bounded time over keep-alive connections, sent the way
// the game's own client sends them (libcurl, one handle per connection, reused):
//   ranking reads  POST /v1/db/children {"path":"scoreboards/bench","limitToLast":10}
//   record writes  POST /v1/db/set      {"path":"users/{uid}/userData","value":{…}}
// and prints requests per second, p50/p99/max latency and errors.
//
// cloud_load [--db FILE|postgresql://…] [--seconds S] [--connections C] [--entries N]
#include "cloud/CloudService.h"
#include "cloud/TestServer.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>


namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Seeds the store in-process, then starts the server on that same store and loads it in two
// phases, one after the other. The players signed up while seeding supply the uid and token that
// the write phase sends, one player per connection. Drive runs a phase with one thread per
// connection and boils the latencies down to a Figures, which Print shows. The seeding service has
// to be gone before the server starts, and the exit code is 0 only if neither phase had an error.
struct Options {
    std::string db;
    double seconds = 5.0;
    int connections = 8;
    int entries = 100000;
};

// Kept in connection order, so the index in the list is the connection's number.
struct Player {
    std::string uid;
    std::string token;
};

// Failed requests count in requests and in the latencies as well as in errors.
struct Figures {
    std::size_t requests = 0;
    std::size_t errors = 0;
    double seconds = 0;
    double p50 = 0, p99 = 0, max = 0;  // milliseconds
};

// libcurl may hand over one answer in several pieces, so each is appended. Returning anything but
// the full byte count would make libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Every connection sends its requests back to back until the time is up.
template <class MakeRequest>
Figures Drive(const std::string& hostPort, const Options& o, MakeRequest make) {
    // One list per connection, all created before the threads start, so each thread appends to its
    // own without a lock. Only the error count is shared, hence the atomic.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(o.connections));
    std::atomic<std::size_t> errors{0};
    const auto start = Clock::now();
    // All threads share this deadline and test it only between requests, so one already sent may
    // finish after it.
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        // The connection number is copied because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            CURL* curl = curl_easy_init();
            std::string answer;
            // Keeps libcurl from using signals for its timeouts, which does not work well with
            // many threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 15000L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            // Room up front, so that growing the list rarely interrupts the sending.
            mine.reserve(200000);
            std::size_t i = 0;
            while (Clock::now() < end) {
                // All threads call make at the same time, so it may only read what it shares. The
                // second argument counts this connection's requests from 0.
                auto [path, body, token, check] = make(c, i++);
                const std::string url = "http://" + hostPort + path;
                const std::string auth = "Authorization: Bearer " + token;
                curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
                // An empty token means a signed-out request, sent without the header.
                if (!token.empty()) headers = curl_slist_append(headers, auth.c_str());
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
                // libcurl keeps only the pointer to the body, so the string must live until the
                // transfer is done.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
                answer.clear();
                // Only the transfer is timed, not the building of the request.
                const auto t0 = Clock::now();
                const CURLcode rc = curl_easy_perform(curl);
                const auto t1 = Clock::now();
                long status = 0;
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                // The handle does not own the header list, so it is freed for each request, and
                // only after the transfer has used it.
                curl_slist_free_all(headers);
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // A transport failure, a status other than 200 or an answer that check turns down
                // each make the request an error.
                if (rc != CURLE_OK || status != 200 || !check(answer)) ++errors;
            }
            curl_easy_cleanup(curl);
        });
    }
    for (auto& t : threads) t.join();
    Figures f;
    // Wall time up to the last join, so it includes requests that ran past the deadline.
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    f.requests = all.size();
    f.errors = errors;
    if (!all.empty()) {
        f.p50 = all[all.size() / 2];
        // With 250 samples this is index 247, the third slowest; the median above is index 125.
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        f.max = all.back();
    }
    return f;
}

void Print(const char* what, const Figures& f) {
    fmt::print("{:<34} {:>8} requests in {:.1f} s = {:>8.0f}/s   p50 {:.2f} ms   p99 {:.2f} ms   max {:.1f} ms   errors {}\n",
               what, f.requests, f.seconds, static_cast<double>(f.requests) / f.seconds, f.p50, f.p99, f.max, f.errors);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--db") o.db = argv[i + 1];
        else if (a == "--seconds") o.seconds = std::stod(argv[i + 1]);
        else if (a == "--connections") o.connections = std::stoi(argv[i + 1]);
        else if (a == "--entries") o.entries = std::stoi(argv[i + 1]);
        else {
            fmt::print(stderr, "unknown option {}\n", a);
            return 2;
        }
    }
    // Out-of-range values are pulled in, not refused: 0 seconds becomes 0.5 and 200 connections
    // become 64. At least one connection also means there is a sign-in to take the median of.
    o.seconds = std::clamp(o.seconds, 0.5, 60.0);
    o.connections = std::clamp(o.connections, 1, 64);
    // With libcurl's signal handling off, writing to a connection the server has closed could
    // otherwise end the program instead of failing one request.
    std::signal(SIGPIPE, SIG_IGN);
    // Must come before the threads create their handles.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    const auto dir = std::filesystem::temp_directory_path() / ("tp-cloud-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (o.db.empty()) o.db = (dir / "cloud.db").string();

    // Seeding goes straight through the library: it is set-up, not what is measured.
    std::vector<Player> players;
    {
        // Lives only in this block, so the service is destroyed before the server opens the same
        // store.
        cloud::CloudService seed(cloud::OpenStore(o.db));
        json board = json::object();
        // Zero padding gives the keys equal length, as in player000020, whose score is 158380 %
        // 100000 = 58380.
        for (int i = 0; i < o.entries; ++i) board[fmt::format("player{:06}", i)] = (i * 7919) % 100000;
        const auto t0 = Clock::now();
        if (!seed.Set(cloud::Caller::Operator(), "scoreboards/bench", board).ok()) {
            fmt::print(stderr, "seeding the board failed\n");
            return 1;
        }
        fmt::print("seeded a board of {} entries in {:.2f} s ({})\n", o.entries,
                   std::chrono::duration<double>(Clock::now() - t0).count(), seed.GetStore().Kind());
        // The process id in the addresses lets a later run sign up new players in a database that
        // was kept.
        const std::string run = std::to_string(::getpid());
        std::vector<double> signInMs;
        for (int c = 0; c < o.connections; ++c) {
            const std::string email = fmt::format("load{}-{}@example.com", c, run);
            auto s = seed.SignUp(email, "load-pass");
            if (!s.ok()) {
                fmt::print(stderr, "sign-up failed: {}\n", s.error().message);
                return 1;
            }
            const auto t1 = Clock::now();
            // Timed apart from the sign-up; the token from this session is the one the write phase
            // sends.
            auto in = seed.SignIn(email, "load-pass");
            signInMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
            if (!in.ok()) return 1;
            players.push_back({in.value().user.uid, in.value().token});
        }
        std::sort(signInMs.begin(), signInMs.end());
        fmt::print("one sign-in (Argon2id, interactive limits): median {:.1f} ms over {} sign-ins\n",
                   signInMs[signInMs.size() / 2], signInMs.size());
    }

    const cloudtest::TurtleCloudProcess server(o.db, {});
    const std::string hostPort = server.HostPort();
    // Nothing can be driven without both a live process and an address to reach it.
    if (!server.Alive() || hostPort.empty()) {
        fmt::print(stderr, "turtle-cloud did not start\n");
        return 1;
    }
    fmt::print("turtle-cloud on {} with {} connections, {:.0f} s per phase\n", hostPort, o.connections, o.seconds);

    // Built once, as every ranking read sends the same body.
    const std::string rankingBody = json{{"path", "scoreboards/bench"}, {"limitToLast", 10}}.dump();
    Figures reads = Drive(hostPort, o, [&](int, std::size_t) {
        return std::make_tuple(std::string("/v1/db/children"), rankingBody, std::string(), [](const std::string& body) {
            // Parsing without exceptions turns a malformed answer into a counted error; a parse
            // exception would escape the thread and end the program.
            json j = json::parse(body, nullptr, false);
            return !j.is_discarded() && j["children"].size() == 10;
        });
    });
    Print("ranking reads (last 10 of 100k)", reads);

    Figures writes = Drive(hostPort, o, [&](int c, std::size_t i) {
        // Each connection writes only its own player's record, with that player's token.
        const Player& p = players[static_cast<std::size_t>(c)];
        // The request number serves as the money, so successive writes from a connection differ.
        json body = {{"path", "users/" + p.uid + "/userData"},
                     {"value", {{"money", static_cast<double>(i)}, {"lvl", 3}, {"experience", 42.5}, {"nickname", "loader"}}}};
        // The status alone decides here; the body is not looked at.
        return std::make_tuple(std::string("/v1/db/set"), body.dump(), p.token, [](const std::string&) { return true; });
    });
    Print("user-record writes", writes);

    std::filesystem::remove_all(dir);
    // Any failed request in either phase makes the exit code 1, so a script can tell.
    return reads.errors + writes.errors == 0 ? 0 : 1;
}
