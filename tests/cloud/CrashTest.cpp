/*
 * Seeds four accounts straight into a database file, then has four threads write through a server
 * process on that file until the process is killed mid-traffic. A second process opens the same
 * file, and each record is compared with the last count its thread saw answered. The tokens issued
 * while seeding are used against both processes, so sessions have to live in the file as well.
 */
#include "TestServer.h"
#include "TestStores.h"

#include "cloud/CloudService.h"

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

struct Writer {
    std::string uid, token;
    // Written by one thread and read by the test only after the join, so it needs no atomic.
    long acknowledged = 0;  // the highest count the server answered 200 for
};

// Writers keep raising a count in their record, and the server is killed with SIGKILL in the
// middle of it: after a restart every count it had answered for is there.
TEST(CloudCrashTest, EveryAcknowledgedWriteSurvivesTheServerBeingKilled) {
    const auto dir = cloudtest::MakeTempFolder("crash");
    const std::string db = (dir / "server.db").string();
    std::vector<Writer> writers(4);
    {
        // The enclosing block closes this in-process service before the server process opens the
        // file.
        cloud::CloudService seed(cloud::OpenStore(db));
        for (std::size_t i = 0; i < writers.size(); ++i) {
            const std::string email = "crash" + std::to_string(i) + "@example.com";
            ASSERT_TRUE(seed.SignUp(email, "crash-pass").ok());
            auto in = seed.SignIn(email, "crash-pass");
            ASSERT_TRUE(in.ok());
            writers[i].uid = in.value().user.uid;
            writers[i].token = in.value().token;
        }
    }
    cloudtest::TurtleCloudProcess server(db);
    ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start";
    const int port = server.Port();

    std::atomic<long> answered{0};
    std::vector<std::thread> threads;
    for (Writer& w : writers)
        threads.emplace_back([&w, port, &answered] {
            httplib::Client client("127.0.0.1", port);
            const httplib::Headers headers = {{"Authorization", "Bearer " + w.token}};
            for (long n = 1;; ++n) {
                const json body = {{"path", "users/" + w.uid + "/userData"},
                                   {"value", {{"money", n}, {"lvl", 1}, {"experience", 0}, {"nickname", "Crash"}}}};
                auto res = client.Post("/v1/db/set", headers, body.dump(), "application/json");
                // The loop's only exit. If the reply to 121 never arrives, acknowledged stays at
                // 120: a stored 120 or 121 passes later, 119 fails.
                if (!res || res->status != 200) return;
                w.acknowledged = n;
                ++answered;
            }
        });
    while (answered.load() < 400) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must precede the joins, because the writers stop only once a request fails.
    server.Kill();
    for (std::thread& t : threads) t.join();

    cloudtest::TurtleCloudProcess restarted(db);
    ASSERT_FALSE(restarted.Url().empty()) << "turtle-cloud did not start again on the killed server's file";
    httplib::Client client("127.0.0.1", restarted.Port());
    for (const Writer& w : writers) {
        // The 400 answers are a total over all writers, so one of them could have none, and its
        // check would then prove nothing.
        ASSERT_GT(w.acknowledged, 0);
        const httplib::Headers headers = {{"Authorization", "Bearer " + w.token}};
        auto res = client.Post("/v1/db/get", headers, json{{"path", "users/" + w.uid + "/userData"}}.dump(), "application/json");
        ASSERT_TRUE(res && res->status == 200);
        const json value = json::parse(res->body)["value"];
        ASSERT_TRUE(value.is_object()) << res->body;
        // One more than answered is fine: committed, and killed before the answer went out.
        EXPECT_GE(value["money"].get<long>(), w.acknowledged) << "an answered write was lost";
    }
}

}  // namespace
