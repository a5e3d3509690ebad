// The verifier's figures: how many runs one core replays a second (each in its own child
// process, as the server runs them), and how long a posted run takes to reach the ranking while
// runs arrive at 10 a second. Uses the real game (turtle-pet --verify-run) and a real turtle-cloud.
//   cloud_verify_bench [--seconds S] [--rate R] [--verifiers N]
#include "cloud/TestServer.h"

#include "cloud/RunSeed.h"
#include "server/ReplayRunner.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A run the game plays headless from `seed`, as the proof it writes at the run's end.
json Record(const fs::path& dir, int scene, std::uint64_t seed, const std::string& input, const std::string& tag) {
    const fs::path in = dir / (tag + ".txt"), out = dir / (tag + ".json");
    std::ofstream(in) << input;
    const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(TP_TURTLE_PET) + "' --headless --save-dir '" +
                                (dir / ("save-" + tag)).string() + "' --scene " + std::to_string(scene) + " --seed " +
                                std::to_string(seed) + " --input '" + in.string() + "' --seconds 60 --record-run '" +
                                out.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return json();
    std::ifstream proof(out);
    return json::parse(proof, nullptr, false);
}

constexpr const char* kClimb = "at 0.5 down 540 1500\nat 0.7 move 700 1500\nat 1.5 move 300 1500\nat 2.5 move 500 1500\nat 3 up 500 1500\n";
constexpr const char* kDinghy =
    "at 0.5 tap 300 1200\nat 1.2 tap 300 1200\nat 2 tap 800 1200\nat 3 tap 300 1200\nat 4 tap 300 1200\nat 10 key Escape\n";

void ReplayThroughput(const fs::path& dir) {
    std::printf("replays on one core, each a child process with its limits (ReplayRunner):\n");
    cloudserver::ReplayRunner runner(TP_TURTLE_PET, cloudserver::ReplayLimits{});
    json dinghy = Record(dir, 5, 77, kDinghy, "dinghy");
    json climb = Record(dir, 3, 77, kClimb, "climb");
    // Three minutes of a minigame scene, frame by frame: the skate waiting for its start button
    // plays all 10,800 frames the proof claims (and then says the run did not end).
    json idle = climb;
    idle["scene"] = 4;
    idle["board"] = "Skate";
    idle["input"] = "at 0.5 move 1 1\n";
    idle["frames"] = 10800;
    struct Case {
        const char* what;
        json proof;
    };
    for (const Case& c : {Case{"a dinghy run", dinghy}, Case{"a climb", climb}, Case{"3 minutes (10,800 frames) of the skate scene", idle}}) {
        if (!c.proof.is_object()) {
            std::printf("  %s: the game wrote no proof\n", c.what);
            continue;
        }
        cloud::ProofClaim claim{1, "", c.proof["board"], c.proof["score"], c.proof["coins"], c.proof.dump()};
        constexpr int kReplays = 200;
        const auto start = Clock::now();
        int accepted = 0;
        std::string reason;
        for (int i = 0; i < kReplays; ++i) {
            const auto verdict = runner.Replay(claim);
            accepted += verdict.accepted;
            reason = verdict.reason;
        }
        const double s = Seconds(Clock::now() - start);
        std::printf("  %-48s %5lld frames: %7.1f replays/s (%.2f ms each; %d of %d accepted%s%s)\n", c.what,
                    c.proof["frames"].get<long long>(), kReplays / s, 1000 * s / kReplays, accepted, kReplays,
                    reason.empty() ? "" : "; ", reason.c_str());
    }
}

void LatencyAtRate(const fs::path& dir, double seconds, double rate, int verifiers) {
    const auto db = (dir / "bench.db").string();
    cloudtest::TurtleCloudProcess server(db, {"--game", TP_TURTLE_PET, "--verifiers", std::to_string(verifiers), "--threads", "8"});
    if (server.Url().empty()) {
        std::printf("turtle-cloud did not start\n");
        return;
    }
    httplib::Client http("127.0.0.1", server.Port());
    struct Player {
        std::string uid, token, name;
    };
    std::vector<Player> players;
    for (int i = 0; i < 10; ++i) {
        auto up = http.Post("/v1/auth/signup", json{{"email", "p" + std::to_string(i) + "@example.com"}, {"password", "turtle-pass"}}.dump(),
                            "application/json");
        const json s = json::parse(up->body);
        Player p{s["user"]["uid"], s["token"], "P" + std::to_string(i)};
        http.Post("/v1/auth/profile", httplib::Headers{{"Authorization", "Bearer " + p.token}}, json{{"displayName", p.name}}.dump(),
                  "application/json");
        players.push_back(p);
    }
    const int total = static_cast<int>(seconds * rate);
    std::printf("posting %d climbs at %.0f a second to turtle-cloud --verifiers %d (recording them first)...\n", total, rate, verifiers);
    std::vector<std::pair<Player, json>> runs;
    for (int i = 0; i < total; ++i) {
        const Player& p = players[static_cast<std::size_t>(i) % players.size()];
        const std::uint64_t nonce = static_cast<std::uint64_t>(i);
        json proof = Record(dir, 3, cloud::RunSeed(p.uid, nonce), kClimb, "run" + std::to_string(i));
        proof["uid"] = p.uid;
        proof["nickname"] = p.name;
        proof["nonce"] = nonce;
        runs.emplace_back(p, proof);
    }
    std::mutex mutex;
    std::vector<double> latencies;
    int rejected = 0;
    std::vector<std::thread> watchers;
    const auto start = Clock::now();
    for (int i = 0; i < total; ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(1e6 * i / rate)));
        watchers.emplace_back([&, i] {
            const auto& [p, proof] = runs[static_cast<std::size_t>(i)];
            httplib::Client c("127.0.0.1", server.Port());
            const httplib::Headers auth{{"Authorization", "Bearer " + p.token}};
            const auto posted = Clock::now();
            auto res = c.Post("/v1/runs", auth, proof.dump(), "application/json");
            if (!res || res->status != 200) {
                std::lock_guard<std::mutex> lock(mutex);
                ++rejected;
                return;
            }
            const auto id = json::parse(res->body)["id"].get<std::int64_t>();
            for (;;) {
                auto st = c.Post("/v1/runs/status", auth, json{{"id", id}}.dump(), "application/json");
                const json s = st ? json::parse(st->body, nullptr, false) : json();
                const std::string state = s.value("state", "");
                if (state == "accepted" || state == "rejected") {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (state == "accepted") latencies.push_back(Seconds(Clock::now() - posted));
                    else ++rejected;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    for (auto& t : watchers) t.join();
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("  none accepted (%d rejected)\n", rejected);
        return;
    }
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))]; };
    std::printf("  %zu accepted, %d rejected; posting to the ranking: median %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                latencies.size(), rejected, 1000 * at(0.5), 1000 * at(0.95), 1000 * at(0.99), 1000 * latencies.back());
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10, rate = 10;
    int verifiers = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--rate") rate = std::atof(argv[i + 1]);
        else if (a == "--verifiers") verifiers = std::atoi(argv[i + 1]);
    }
    std::string folder = (fs::temp_directory_path() / "verify-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    const fs::path dir = folder;
    ReplayThroughput(dir);
    LatencyAtRate(dir, seconds, rate, verifiers);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
