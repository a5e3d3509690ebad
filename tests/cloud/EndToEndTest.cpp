/*
 * Starts real server processes on a scratch database, sends them requests through the networked
 * client, and checks the answers. Client calls return handles at once, so the tests pump a handle
 * through the engine before they read its result or error. Where a client may not write, or a
 * result must be seen without it, a test opens the same store directly. Servers, engine and
 * clients live in an inner block, so they are gone before the temporary folder is deleted.
 */
#include "Pump.h"
#include "TestServer.h"
#include "TestStores.h"

#include "cloud/CloudService.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/CloudServices.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <thread>

namespace {

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

using cloudtest::Pump;

using Server = cloudtest::TurtleCloudProcess;

TEST(CloudEndToEndTest, RegisterSignInWriteAndReadThroughTheNetworkedClient) {
    // The queue is static, so work left by an earlier test in this process could otherwise run
    // while this one pumps.
    MainThreadQueue::Clear();
    const auto dir = cloudtest::MakeTempFolder("e2e");
    {
        // Destruction runs backwards through this block: the clients go first, then the engine,
        // and the server last, all before the folder holding server.db is removed.
        Server server((dir / "server.db").string());
        ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start";
        Engine engine;
        auto services = MakeCloudServices(server.Url(), dir / "player");
        EXPECT_NE(services->Describe().find("networked"), std::string::npos);

        auto check = services->CheckAndFixDependenciesAsync();
        ASSERT_TRUE(Pump(engine, check));
        EXPECT_EQ(check.Result(), DependencyStatus::Available);

        auto created = services->Auth().CreateUserWithEmailAndPasswordAsync("net@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, created));
        ASSERT_TRUE(created.IsCompletedSuccessfully()) << created.Error().message;
        auto named = services->Auth().UpdateUserProfileAsync("Netty");
        ASSERT_TRUE(Pump(engine, named));
        ASSERT_TRUE(named.IsCompletedSuccessfully());
        // Copied now because CurrentUser is empty after the SignOut below, while the id is still
        // needed to read the record back from the second client.
        const std::string uid = services->Auth().CurrentUser()->userId;

        DatabaseReference root = services->Database().RootReference();
        auto record = root.Child("users").Child(uid).Child("userData")
                          .SetValueAsync({{"money", 250.5}, {"lvl", 4}, {"experience", 12.25}, {"nickname", "Netty"}});
        auto score = root.Child("scoreboards/dinghy/Netty").SetValueAsync(77);
        // Only the later of the two writes is pumped. The checks rely on the earlier one, record,
        // having finished by then too.
        ASSERT_TRUE(Pump(engine, score));
        ASSERT_TRUE(record.IsCompletedSuccessfully()) << record.Error().message;
        EXPECT_EQ(score.Error().code, ServiceErrorCode::PermissionDenied) << "the server ranks only replayed runs";
        // The entry as the server's verifier writes it once a run is proven.
        ASSERT_TRUE(cloud::CloudService(cloud::OpenStore((dir / "server.db").string()))
                        .Set(cloud::Caller::Verifier(), "scoreboards/dinghy/Netty", 77)
                        .ok());

        services->Auth().SignOut();
        EXPECT_FALSE(services->Auth().CurrentUser());
        // The bytes FF and FE occur nowhere in valid UTF-8. The @ also ends the second hex escape,
        // since it is not a hex digit.
        auto garbled = services->Auth().SignInWithEmailAndPasswordAsync("\xff\xfe@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, garbled));
        EXPECT_EQ(garbled.Error().code, ServiceErrorCode::BadRequest) << "text that is not UTF-8 never leaves the device";
        auto wrong = services->Auth().SignInWithEmailAndPasswordAsync("net@example.com", "not-it!");
        ASSERT_TRUE(Pump(engine, wrong));
        EXPECT_EQ(wrong.Error().code, ServiceErrorCode::WrongPassword);

        // A fresh copy of the game signs in and finds everything on the server.
        auto fresh = MakeCloudServices(server.Url(), dir / "other-device");
        // This client has its own folder, so nothing the first one kept on disk can supply the
        // profile or the record.
        auto in = fresh->Auth().SignInWithEmailAndPasswordAsync("net@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, in));
        ASSERT_TRUE(in.IsCompletedSuccessfully()) << in.Error().message;
        EXPECT_EQ(in.Result().displayName, "Netty");
        auto read = fresh->Database().GetValueAsync("users/" + uid + "/userData");
        // Sorting by value and keeping the last ten gives the ten highest scores in ascending
        // order. Here the board holds the single entry 77.
        auto board = fresh->Database().RootReference().Child("scoreboards/dinghy").OrderByValue().LimitToLast(10).GetValueAsync();
        auto denied = fresh->Database().GetValueAsync("users/someone-else");
        // Pumping the last of three requests stands for all three, so read and board are examined
        // below without a pump of their own.
        ASSERT_TRUE(Pump(engine, denied));
        ASSERT_TRUE(read.IsCompletedSuccessfully());
        // JSON objects compare by content, so key order does not matter. 250.5 and 12.25 are exact
        // in binary, which makes plain equality sound after the round trip.
        EXPECT_EQ(read.Result().Value(), (nlohmann::json{{"money", 250.5}, {"lvl", 4}, {"experience", 12.25}, {"nickname", "Netty"}}));
        ASSERT_EQ(board.Result().ChildrenCount(), 1u);
        EXPECT_EQ(board.Result().Children()[0].Key(), "Netty");
        EXPECT_EQ(denied.Error().code, ServiceErrorCode::PermissionDenied);
    }
    MainThreadQueue::Clear();
    std::error_code ec;
    // With an error code, a failed delete neither throws nor fails the test.
    std::filesystem::remove_all(dir, ec);
}

// Nothing that matters lives in a server's memory: two of them on one database are one service.
TEST(CloudEndToEndTest, TwoServersShareOneDatabase) {
    MainThreadQueue::Clear();
    const auto dir = cloudtest::MakeTempFolder("e2e-two");
    {
        Server first((dir / "shared.db").string());
        Server second((dir / "shared.db").string());
        ASSERT_FALSE(first.Url().empty());
        ASSERT_FALSE(second.Url().empty());
        Engine engine;
        auto a = MakeCloudServices(first.Url(), dir / "device-a");
        auto b = MakeCloudServices(second.Url(), dir / "device-b");

        auto created = a->Auth().CreateUserWithEmailAndPasswordAsync("two@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, created));
        auto named = a->Auth().UpdateUserProfileAsync("Twin");
        ASSERT_TRUE(Pump(engine, named));
        ASSERT_TRUE(named.IsCompletedSuccessfully());

        // Failed sign-ins counted by both servers add up to one pause.
        for (int i = 0; i < 5; ++i) {
            // Client a takes i = 0, 2, 4 and b takes 1, 3, so the servers see three and two
            // failures. Neither reaches five alone; only a count kept in the shared database does.
            // The fifth guess is still answered WrongPassword.
            auto& services = i % 2 ? b : a;
            auto wrong = services->Auth().SignInWithEmailAndPasswordAsync("two@example.com", "not-it!");
            ASSERT_TRUE(Pump(engine, wrong));
            EXPECT_EQ(wrong.Error().code, ServiceErrorCode::WrongPassword) << i;
        }
        // The password is right this time, so the refusal shows that the pause holds whatever the
        // password is.
        auto paused = b->Auth().SignInWithEmailAndPasswordAsync("two@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, paused));
        EXPECT_EQ(paused.Error().code, ServiceErrorCode::TooManyAttempts);

        // What a writes through the first server, b reads through the second. (A token of one
        // server serving on the other: VerifierTest.TwoServersOnOnePostgresReplayEachRunOnce.)
        const std::string uid = a->Auth().CurrentUser()->userId;
        // Client a can still write here because its three failed sign-ins left the earlier user
        // signed in.
        auto wrote = a->Database().SetValueAsync("nicknames/" + uid, "Twin");
        ASSERT_TRUE(Pump(engine, wrote));
        ASSERT_TRUE(wrote.IsCompletedSuccessfully()) << wrote.Error().message;
        // Every sign-in through b has failed, so this read also shows that nicknames can be read
        // without an account.
        auto read = b->Database().GetValueAsync("nicknames/" + uid);
        ASSERT_TRUE(Pump(engine, read));
        ASSERT_TRUE(read.IsCompletedSuccessfully()) << read.Error().message;
        EXPECT_EQ(read.Result().Value(), "Twin");
    }
    MainThreadQueue::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Twenty guesses sent at once to two servers of one database: each server counts an attempt
// before it checks the password, so five are checked and the rest find the account paused.
TEST(CloudEndToEndTest, GuessesSentAtOnceAreCheckedNoMoreThanFiveTimes) {
    const auto dir = cloudtest::MakeTempFolder("e2e-guesses");
    const std::string db = (dir / "shared.db").string();
    {
        // The account is created straight in the store, and the block closes that store before the
        // servers open the file.
        cloud::CloudService seed(cloud::OpenStore(db));
        ASSERT_TRUE(seed.SignUp("guessed@example.com", "turtle-pass").ok());
    }
    {
        Server first(db);
        Server second(db);
        ASSERT_FALSE(first.Url().empty());
        ASSERT_FALSE(second.Url().empty());
        constexpr int kGuesses = 20;
        // A slot stays at -1 if its request gets no response or an answer without an error code,
        // and then counts in neither tally below. Each thread writes only its own slot and the
        // vector never grows, so no lock is needed.
        std::vector<int> codes(kGuesses, -1);
        // The barrier's count must equal the number of threads: each waits until all twenty have
        // arrived, and with fewer they would wait forever.
        std::barrier start(kGuesses);
        std::vector<std::thread> threads;
        for (int i = 0; i < kGuesses; ++i)
            threads.emplace_back([&, i] {
                httplib::Client client("127.0.0.1", (i % 2 ? second : first).Port());
                // Allows 30 seconds for an answer, since a guess may have to wait behind the
                // others; a timeout would leave its code at -1.
                client.set_read_timeout(30);
                const nlohmann::json body = {{"email", "guessed@example.com"}, {"password", "guess-" + std::to_string(i)}};
                start.arrive_and_wait();
                auto res = client.Post("/v1/auth/signin", body.dump(), "application/json");
                if (!res) return;
                // With exceptions off, a malformed body yields a discarded value that is not an
                // object. A throw here would leave the thread function and end the whole process.
                const auto answer = nlohmann::json::parse(res->body, nullptr, false);
                if (answer.is_object() && answer.contains("error")) codes[i] = answer["error"].value("code", -1);
            });
        // Joining first makes the threads' writes to codes visible to the counts.
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ServiceErrorCode::WrongPassword), 5);
        // 5 and 15 add up to all twenty, so the two checks together also prove that no request
        // went unanswered.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ServiceErrorCode::TooManyAttempts), kGuesses - 5);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// turtle-cloud --db postgresql://… : the same service on the PostgreSQL store.
TEST(CloudEndToEndTest, ServesAPostgresDatabase) {
    // Declared outside the inner block because the store is opened once more after the server is
    // gone.
    cloudtest::ScratchStore store("postgresql");
    // Skipping returns from the test here, before a folder exists that would need removing.
    if (!store.Available()) GTEST_SKIP() << store.WhyUnavailable();
    MainThreadQueue::Clear();
    const auto dir = cloudtest::MakeTempFolder("e2e-pg");
    {
        Server server(store.DbArgument());
        ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start on PostgreSQL";
        Engine engine;
        auto services = MakeCloudServices(server.Url(), dir);
        auto created = services->Auth().CreateUserWithEmailAndPasswordAsync("pg@example.com", "turtle-pass");
        ASSERT_TRUE(Pump(engine, created));
        ASSERT_TRUE(created.IsCompletedSuccessfully()) << created.Error().message;
        auto named = services->Auth().UpdateUserProfileAsync("Elephant");
        ASSERT_TRUE(Pump(engine, named));
        auto score = services->Database().SetValueAsync("scoreboards/skate/Elephant", 99.5);
        ASSERT_TRUE(Pump(engine, score));
        EXPECT_EQ(score.Error().code, ServiceErrorCode::PermissionDenied) << "the server ranks only replayed runs";
        // Written through a second connection while the server runs, so the board read below must
        // come from the database itself.
        ASSERT_TRUE(cloud::CloudService(store.Open()).Set(cloud::Caller::Verifier(), "scoreboards/skate/Elephant", 99.5).ok());
        auto board = services->Database().GetLastChildrenByValueAsync("scoreboards/skate", 10);
        ASSERT_TRUE(Pump(engine, board));
        ASSERT_EQ(board.Result().ChildrenCount(), 1u);
        EXPECT_EQ(board.Result().Children()[0].Value(), 99.5);
    }
    // The rows are in this test's schema of PostgreSQL, not in any file.
    {
        auto direct = store.Open();
        auto tx = direct->Begin(cloud::TxMode::Read);
        // One sign-up was made in this schema, so the first column of the only row is 1.
        EXPECT_EQ(tx->Query("SELECT COUNT(*) FROM accounts")[0][0].Int(), 1);
    }
    MainThreadQueue::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(CloudEndToEndTest, AnUnreachableServerIsANetworkFailure) {
    MainThreadQueue::Clear();
    const auto dir = cloudtest::MakeTempFolder("e2e-down");
    {
        Engine engine;
        // Port 9 on loopback: nothing listens there.
        auto services = MakeCloudServices("http://127.0.0.1:9", dir);
        auto check = services->CheckAndFixDependenciesAsync();
        auto in = services->Auth().SignInWithEmailAndPasswordAsync("a@b.co", "secret1");
        // The check was started before the sign-in, so its result is read after pumping the
        // sign-in alone. An unreachable server gives the check an ordinary result, Unavailable,
        // while the sign-in ends in an error.
        ASSERT_TRUE(Pump(engine, in));
        EXPECT_EQ(check.Result(), DependencyStatus::Unavailable);
        EXPECT_EQ(in.Error().code, ServiceErrorCode::Network);
        EXPECT_FALSE(services->Auth().CurrentUser());
    }
    MainThreadQueue::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
