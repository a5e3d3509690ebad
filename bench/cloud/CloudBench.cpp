// The cloud library in-process: what one sign-in costs (Argon2id, on purpose), and the two hot
// requests of a running game, a ranking read on a big board and a user-record write, without
// HTTP. cloud_load measures the same requests through turtle-cloud.
#include "cloud/CloudService.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using nlohmann::json;

struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<cloud::CloudService> service;
    cloud::Caller player;

    explicit Fixture(int boardEntries, cloud::ServiceOptions options = {}) {
        dir = std::filesystem::temp_directory_path() / ("tp-cloud-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        service = std::make_unique<cloud::CloudService>(cloud::OpenSqliteStore((dir / "cloud.db").string()), options);
        auto session = service->SignUp("bench@example.com", "bench-pass");
        player = service->Authenticate(session.value().token).value();
        service->SetDisplayName(player, "Bencher");
        player = service->Authenticate(session.value().token).value();
        if (boardEntries > 0) {
            json board = json::object();
            for (int i = 0; i < boardEntries; ++i) board["player" + std::to_string(i)] = (i * 7919) % 100000;
            service->Set(cloud::Caller::Operator(), "scoreboards/bench", board);
        }
    }
    ~Fixture() {
        service.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_SignIn(benchmark::State& state) {
    Fixture f(0);
    for (auto _ : state) {
        auto r = f.service->SignIn("bench@example.com", "bench-pass");
        if (!r.ok()) state.SkipWithError("sign-in failed");
        benchmark::DoNotOptimize(r);
    }
}
// A fixed count keeps the run short, since the password hash is slow by design.
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->Iterations(20);

// The two refusals a guesser could tell apart by their time: an address without an account and
// a wrong password. Both pay for one password check, so they should take the same.
void BM_SignInRefused(benchmark::State& state, const char* email) {
    cloud::ServiceOptions options;
    options.failedSignInLimit = 1 << 30;  // never paused, however many rounds
    Fixture f(0, options);
    const cloud::ErrorCode expected = state.range(0) ? cloud::ErrorCode::UserNotFound : cloud::ErrorCode::WrongPassword;
    f.service->SignIn(email, "wrong-pass");  // the first unknown address also makes the service's dummy hash
    for (auto _ : state) {
        auto r = f.service->SignIn(email, "wrong-pass");
        if (r.code() != expected) state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_CAPTURE(BM_SignInRefused, UnknownAddress, "nobody@example.com")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_SignInRefused, WrongPassword, "bench@example.com")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_RankingTop10Of100k(benchmark::State& state) {
    // Static, so the board is seeded once even when the library calls this function again with
    // more iterations.
    static Fixture f(100000);
    for (auto _ : state) {
        auto r = f.service->LastChildrenByValue(cloud::Caller::SignedOut(), "scoreboards/bench", 10);
        // Checking for ten entries keeps a short or empty answer from passing as a fast read.
        if (!r.ok() || r.value().size() != 10) state.SkipWithError("ranking read failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RankingTop10Of100k)->Unit(benchmark::kMicrosecond);

void BM_UserRecordWrite(benchmark::State& state) {
    Fixture f(0);
    const std::string path = "users/" + f.player.uid + "/userData";
    double money = 0;
    for (auto _ : state) {
        // A new amount each time, so no write repeats the value already stored.
        money += 1;
        auto r = f.service->Set(f.player, path, json{{"money", money}, {"lvl", 3}, {"experience", 42.5}, {"nickname", "Bencher"}});
        if (!r.ok()) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_UserRecordWrite)->Unit(benchmark::kMicrosecond);

// As the game writes it: based on the revision its last write answered.
void BM_UserRecordWriteOnItsRevision(benchmark::State& state) {
    Fixture f(0);
    const std::string path = "users/" + f.player.uid + "/userData";
    double money = 0;
    std::int64_t revision = 0;
    for (auto _ : state) {
        money += 1;
        auto r = f.service->SetIfRevision(f.player, path, json{{"money", money}, {"lvl", 3}, {"experience", 42.5}, {"nickname", "Bencher"}},
                                          revision);
        if (!r.ok() || !r.value()) state.SkipWithError("write failed");
        else revision = *r.value();
    }
}
BENCHMARK(BM_UserRecordWriteOnItsRevision)->Unit(benchmark::kMicrosecond);

}  // namespace
