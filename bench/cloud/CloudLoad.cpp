// A load generator for turtle-cloud on loopback. It seeds a store (a board of 100,000 entries
// and one player per connection), starts the real server on a free port, then drives the two
// requests a game sends most, each for a bounded time over keep-alive connections, sent the way
// the game's own client sends them (libcurl, one handle per connection, reused):
//   ranking reads  POST /v1/db/children {"path":"scoreboards/bench","limitToLast":10}
//   record writes  POST /v1/db/set      {"path":"users/{uid}/userData","value":{…}}
// and prints requests per second, p50/p99/max latency and errors.
//
// With --idle N and --slow N it first opens N kept-alive connections that then stay idle (spread
// over the source addresses 127.0.0.2 and up, within the server's per-address bound) and N clients
// that send a byte of a never-ending head every 100 ms, and measures health checks too, all while
// those stay open. With --flood N, N connections then send endless small headers, and the server's
// memory (VmRSS, VmHWM) is printed before and after.
//
// cloud_load [--db FILE|postgresql://…] [--seconds S] [--connections C] [--entries N]
//            [--idle N] [--slow N] [--flood N]
#include "cloud/CloudService.h"
#include "cloud/RawConnection.h"
#include "cloud/TestServer.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>


namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string db;
    double seconds = 5.0;
    int connections = 8;
    int entries = 100000;
    int idle = 0;
    int slow = 0;
    int flood = 0;
};

// The server's default bound of connections per address, which the idle ones are spread under.
constexpr int kPerAddress = 64;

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
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(o.connections));
    std::atomic<std::size_t> errors{0};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        threads.emplace_back([&, c] {
            CURL* curl = curl_easy_init();
            std::string answer;
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 15000L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            mine.reserve(200000);
            std::size_t i = 0;
            while (Clock::now() < end) {
                auto [path, body, token, check] = make(c, i++);
                const std::string url = "http://" + hostPort + path;
                const std::string auth = "Authorization: Bearer " + token;
                curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
                if (!token.empty()) headers = curl_slist_append(headers, auth.c_str());
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
                if (body.empty()) {
                    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                } else {
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
                }
                answer.clear();
                const auto t0 = Clock::now();
                const CURLcode rc = curl_easy_perform(curl);
                const auto t1 = Clock::now();
                long status = 0;
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                curl_slist_free_all(headers);
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                if (rc != CURLE_OK || status != 200 || !check(answer)) ++errors;
            }
            curl_easy_cleanup(curl);
        });
    }
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    f.requests = all.size();
    f.errors = errors;
    if (!all.empty()) {
        f.p50 = all[all.size() / 2];
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        f.max = all.back();
    }
    return f;
}

void Print(const char* what, const Figures& f) {
    fmt::print("{:<34} {:>8} requests in {:.1f} s = {:>8.0f}/s   p50 {:.2f} ms   p99 {:.2f} ms   max {:.1f} ms   errors {}\n",
               what, f.requests, f.seconds, static_cast<double>(f.requests) / f.seconds, f.p50, f.p99, f.max, f.errors);
}

// "VmRSS 21.3 MB, VmHWM 30.1 MB" of a running process.
std::string Memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line, out;
    while (std::getline(status, line)) {
        for (const char* key : {"VmRSS:", "VmHWM:"}) {
            if (line.rfind(key, 0) != 0) continue;
            const double kb = std::stod(line.substr(std::string(key).size()));
            out += fmt::format("{}{} {:.1f} MB", out.empty() ? "" : ", ", std::string(key, 5), kb / 1024);
        }
    }
    return out;
}

// Clients that send one byte of a head that never ends every 100 ms, each starting again when
// the server has closed it. Counts the closes.
class SlowClients {
public:
    SlowClients(int port, int count) {
        for (int i = 0; i < count; ++i) Open(port);
        thread_ = std::thread([this, port] {
            while (!stop_) {
                for (auto& c : clients_) {
                    if (c.Send("a") && !c.ClosedWithin(std::chrono::milliseconds(0))) continue;
                    ++closed_;
                    c = Fresh(port);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~SlowClients() {
        stop_ = true;
        thread_.join();
    }
    int Closed() const { return closed_; }

private:
    static cloudtest::RawConnection Fresh(int port) {
        cloudtest::RawConnection c(port);
        c.Send("POST /v1/db/children HTTP/1.1\r\nHost: bench\r\nX-Slow: ");
        return c;
    }
    void Open(int port) { clients_.push_back(Fresh(port)); }

    std::vector<cloudtest::RawConnection> clients_;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::thread thread_;
};

// `count` connections sending endless small headers for `seconds`, each opened again when the
// server has refused and closed it. Returns how many times it did.
int Flood(int port, int count, double seconds) {
    std::atomic<int> refused{0};
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    std::string headers;
    for (int i = 0; i < 1000; ++i) headers += "X-Flood: 1\r\n";
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&] {
            while (Clock::now() < end) {
                cloudtest::RawConnection c(port);
                c.Send("GET /v1/health HTTP/1.1\r\n");
                while (Clock::now() < end && c.Send(headers)) {
                }
                ++refused;
            }
        });
    }
    for (auto& t : threads) t.join();
    return refused;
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
        else if (a == "--idle") o.idle = std::stoi(argv[i + 1]);
        else if (a == "--slow") o.slow = std::stoi(argv[i + 1]);
        else if (a == "--flood") o.flood = std::stoi(argv[i + 1]);
        else {
            fmt::print(stderr, "unknown option {}\n", a);
            return 2;
        }
    }
    o.seconds = std::clamp(o.seconds, 0.5, 60.0);
    o.connections = std::clamp(o.connections, 1, 64);
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    const auto dir = std::filesystem::temp_directory_path() / ("tp-cloud-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (o.db.empty()) o.db = (dir / "cloud.db").string();

    // Seeding goes straight through the library: it is set-up, not what is measured.
    std::vector<Player> players;
    {
        cloud::CloudService seed(cloud::OpenStore(o.db));
        json board = json::object();
        for (int i = 0; i < o.entries; ++i) board[fmt::format("player{:06}", i)] = (i * 7919) % 100000;
        const auto t0 = Clock::now();
        if (!seed.Set(cloud::Caller::Operator(), "scoreboards/bench", board).ok()) {
            fmt::print(stderr, "seeding the board failed\n");
            return 1;
        }
        fmt::print("seeded a board of {} entries in {:.2f} s ({})\n", o.entries,
                   std::chrono::duration<double>(Clock::now() - t0).count(), seed.GetStore().Kind());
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
    if (!server.Alive() || hostPort.empty()) {
        fmt::print(stderr, "turtle-cloud did not start\n");
        return 1;
    }
    fmt::print("turtle-cloud on {} with {} connections, {:.0f} s per phase\n", hostPort, o.connections, o.seconds);

    std::vector<cloudtest::RawConnection> idle;
    std::size_t idleErrors = 0;
    const auto idleStart = Clock::now();
    for (int i = 0; i < o.idle; ++i) {
        idle.emplace_back(server.Port(), fmt::format("127.0.0.{}", 2 + i / kPerAddress));
        idle.back().Send("GET /v1/health HTTP/1.1\r\nHost: bench\r\n\r\n");
        if (cloudtest::StatusOf(idle.back().ReadAnswer(std::chrono::seconds(5))) != 200) ++idleErrors;
    }
    std::unique_ptr<SlowClients> slow;
    if (o.slow > 0) slow = std::make_unique<SlowClients>(server.Port(), o.slow);
    if (o.idle + o.slow > 0) {
        fmt::print("{} idle kept-alive connections ({} addresses, opened in {:.1f} s, {} not answered), {} slow clients; server {}\n",
                   o.idle, (o.idle + kPerAddress - 1) / kPerAddress,
                   std::chrono::duration<double>(Clock::now() - idleStart).count(), idleErrors, o.slow, Memory(server.Pid()));
        Figures health = Drive(hostPort, o, [&](int, std::size_t) {
            return std::make_tuple(std::string("/v1/health"), std::string(), std::string(),
                                   [](const std::string& body) { return body.find("\"ok\"") != std::string::npos; });
        });
        Print("health checks", health);
    }

    const std::string rankingBody = json{{"path", "scoreboards/bench"}, {"limitToLast", 10}}.dump();
    Figures reads = Drive(hostPort, o, [&](int, std::size_t) {
        return std::make_tuple(std::string("/v1/db/children"), rankingBody, std::string(), [](const std::string& body) {
            json j = json::parse(body, nullptr, false);
            return !j.is_discarded() && j["children"].size() == 10;
        });
    });
    Print("ranking reads (last 10 of 100k)", reads);

    Figures writes = Drive(hostPort, o, [&](int c, std::size_t i) {
        const Player& p = players[static_cast<std::size_t>(c)];
        json body = {{"path", "users/" + p.uid + "/userData"},
                     {"value", {{"money", static_cast<double>(i)}, {"lvl", 3}, {"experience", 42.5}, {"nickname", "loader"}}}};
        return std::make_tuple(std::string("/v1/db/set"), body.dump(), p.token, [](const std::string&) { return true; });
    });
    Print("user-record writes", writes);

    int cut = 0;
    if (slow) {
        cut = slow->Closed();
        slow.reset();
        fmt::print("slow clients closed at their deadline: {}\n", cut);
    }
    std::size_t stillOpen = 0;
    for (auto& c : idle) stillOpen += c.ClosedWithin(std::chrono::milliseconds(0)) ? 0 : 1;
    if (o.idle > 0) fmt::print("idle connections still open: {} of {}\n", stillOpen, o.idle);
    if (o.flood > 0) {
        fmt::print("before the header flood: server {}\n", Memory(server.Pid()));
        const int refused = Flood(server.Port(), o.flood, o.seconds);
        fmt::print("header flood of {} connections for {:.0f} s: {} heads refused; server {}\n", o.flood, o.seconds, refused,
                   Memory(server.Pid()));
    }

    std::filesystem::remove_all(dir);
    return reads.errors + writes.errors == 0 ? 0 : 1;
}
