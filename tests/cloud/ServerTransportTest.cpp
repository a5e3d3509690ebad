/*
 * Starts the turtle-cloud server with tight limits and drives it over raw sockets, checking whom
 * it answers, refuses or cuts off. There is no SetUp: a test calls Start with its own options
 * before it opens a connection. Answers are read with ReadAnswer first and closing is checked with
 * ClosedWithin afterwards, because the latter throws away whatever it receives. Several checks run
 * in real time, so their pauses are measured against the limits given to the server.
 */
#include "RawConnection.h"
#include "TestServer.h"
#include "TestStores.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using cloudtest::BodyOf;
using cloudtest::RawConnection;
using cloudtest::StatusOf;
using nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The blank line completes the request, so copies can be sent back to back.
const std::string kHealth = "GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n";

// The error code of a JSON refusal, -1 for any other body.
int CodeOf(const std::string& answer) {
    json body = json::parse(BodyOf(answer), nullptr, false);
    if (body.is_discarded() || !body.contains("error")) return -1;
    return body["error"].value("code", -1);
}

// How clients that are slow, idle, half-closed, too big or too many fare: each case starts the
// real server with small bounds of its own, so a few sockets and a second or two show it.
class ServerTransportTest : public testing::Test {
protected:
    void Start(std::vector<std::string> options) {
        // When a loop calls this again, the new process is started before the assignment destroys
        // the old object, so for a moment both use the same database.
        server_ = std::make_unique<cloudtest::TurtleCloudProcess>((dir_ / "server.db").string(), std::move(options));
        ASSERT_FALSE(server_->Url().empty()) << "turtle-cloud did not start";
    }
    void TearDown() override {
        // The server has to be gone before the folder holding its database is removed.
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A connection that has been answered once and stays open, as a game keeps its own.
    RawConnection KeptAlive(const std::string& source = "") {
        RawConnection c(server_->Port(), source);
        EXPECT_TRUE(c.Send(kHealth));
        // Reading the whole answer proves that the server admitted the connection, so it counts
        // towards the limits, and that it is now idle.
        EXPECT_EQ(StatusOf(c.ReadAnswer(2s)), 200);
        return c;
    }
    // A fresh health check: its status and how long it took.
    std::pair<int, double> TimedHealth() {
        // Taken before connecting, so time spent waiting to be accepted counts too. The 6 s
        // allowed for the answer let a slow server show up as a number; no answer gives status 0.
        const auto t0 = Clock::now();
        RawConnection c(server_->Port());
        c.Send(kHealth);
        const int status = StatusOf(c.ReadAnswer(6s));
        return {status, std::chrono::duration<double>(Clock::now() - t0).count()};
    }

    std::filesystem::path dir_ = cloudtest::MakeTempFolder("transport");
    std::unique_ptr<cloudtest::TurtleCloudProcess> server_;
};

TEST_F(ServerTransportTest, SlowAndIdleClientsHoldUpNobody) {
    // Ten connections will be open against two threads: if each one held a thread, the health
    // check would have to wait.
    Start({"--threads", "2", "--request-timeout", "1"});
    // More idle players than route threads, and clients that send a byte of a head now and then.
    std::vector<RawConnection> idle;
    for (int i = 0; i < 6; ++i) idle.push_back(KeptAlive());
    std::vector<RawConnection> slow;
    for (int i = 0; i < 4; ++i) {
        slow.emplace_back(server_->Port());
        // The head lacks its final blank line, so the request never becomes complete.
        ASSERT_TRUE(slow.back().Send("GET /v1/health HTTP/1.1\r\nX-Slow: "));
    }
    const auto start = Clock::now();
    std::vector<bool> cut(slow.size(), false);
    double healthSeconds = -1;
    // The deadline for a head is 1 s, which leaves 0.8 s for the server to act on it.
    while (Clock::now() - start < 1800ms) {
        // Every client still open sends one more byte per round. A deadline that started again
        // with each byte would never cut them off, so this shows that it counts from the start of
        // the head.
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (!cut[i]) cut[i] = !slow[i].Send("x") || slow[i].ClosedWithin(5ms);
        // Measured once, after 200 ms, when the slow heads are under way and their deadline has
        // not yet passed.
        if (healthSeconds < 0 && Clock::now() - start > 200ms) {
            const auto [status, seconds] = TimedHealth();
            EXPECT_EQ(status, 200);
            healthSeconds = seconds;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(healthSeconds, 0.5) << "a health check waited behind idle and slow connections";
    for (std::size_t i = 0; i < slow.size(); ++i)
        EXPECT_TRUE(cut[i]) << "slow client " << i << " still open 1.8 s into a head with a deadline of 1 s";
    // The idle players' connections were kept for them.
    for (auto& c : idle) {
        // These were quiet for longer than the request timeout of 1 s, so that timeout must not
        // apply between requests.
        ASSERT_TRUE(c.Send(kHealth));
        EXPECT_EQ(StatusOf(c.ReadAnswer(2s)), 200);
    }
}

TEST_F(ServerTransportTest, IdleConnectionsCloseOnlyWhenTheServerIsCrowded) {
    struct Case {
        const char* maxConnections;
        int closed;  // of four idle ones: as many as bring the server back to half its bound
    };
    // Four connections are far below 100, so none is closed. With a bound of 4 the server is full,
    // and closing two brings it down to half, which is 2.
    for (const Case& c : {Case{"100", 0}, Case{"4", 2}}) {
        Start({"--threads", "1", "--max-connections", c.maxConnections, "--idle-timeout", "0.2"});
        // Declared inside the loop so that these connections close before the next server starts.
        std::vector<RawConnection> idle;
        for (int i = 0; i < 4; ++i) idle.push_back(KeptAlive());
        // Well past the idle timeout of 0.2 s, so all four count as idle by now.
        std::this_thread::sleep_for(500ms);
        int closed = 0;
        for (auto& conn : idle) closed += conn.ClosedWithin(20ms) ? 1 : 0;
        EXPECT_EQ(closed, c.closed) << "at most " << c.maxConnections << " connections";
    }
}

TEST_F(ServerTransportTest, HeadsOverTheCapAreRefusedAndClosed) {
    Start({"--threads", "1"});
    std::string manyHeaders, hundredHeaders;
    // 150 of these lines come to only 1,390 bytes, so the refusal is for their number and not
    // their size. The 99 below make exactly 100 with the Host header, which is still allowed.
    for (int i = 0; i < 150; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    for (int i = 0; i < 99; ++i) hundredHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::vector<Case> cases = {
        {"one header of 20 KiB", "GET /v1/health HTTP/1.1\r\nHost: t\r\nX-Pad: " + std::string(20 * 1024, 'a') + "\r\n\r\n", 431},
        {"150 small headers", "GET /v1/health HTTP/1.1\r\nHost: t\r\n" + manyHeaders + "\r\n", 431},
        {"100 headers", "GET /v1/health HTTP/1.1\r\nHost: t\r\n" + hundredHeaders + "\r\n", 200},
        {"a head of 15 KiB", "GET /v1/health HTTP/1.1\r\nHost: t\r\nX-Pad: " + std::string(15 * 1024, 'a') + "\r\n\r\n", 200},
    };
    for (const Case& c : cases) {
        RawConnection conn(server_->Port());
        // The result is not checked, because the server may refuse and close before it has taken
        // the whole request.
        conn.Send(c.request);
        const std::string answer = conn.ReadAnswer(2s);
        EXPECT_EQ(StatusOf(answer), c.status) << c.what;
        // A connection that was served stays open, so only refused ones are checked for closing.
        if (c.status == 200) continue;
        EXPECT_EQ(CodeOf(answer), 2) << c.what << ": " << answer;
        EXPECT_TRUE(conn.ClosedWithin(2s)) << c.what;
    }
    // A head that never ends costs the server its cap, not the client's whole stream.
    RawConnection flood(server_->Port());
    flood.Send("GET /v1/health HTTP/1.1\r\n");
    // Each line is 12 bytes. Sending fails soon after the server closes; the limit of 4 MiB is
    // generous because socket buffers take in bytes the server never reads.
    std::size_t sent = 0;
    while (sent < 4 * 1024 * 1024 && flood.Send("X-Flood: 1\r\n")) sent += 12;
    EXPECT_LT(sent, 4u * 1024 * 1024) << "the server read 4 MiB of one head";
    EXPECT_TRUE(server_->Alive());
}

TEST_F(ServerTransportTest, AHalfClosedClientGetsItsAnswer) {
    Start({"--threads", "2"});
    httplib::Client client("127.0.0.1", server_->Port());
    auto signUp = client.Post("/v1/auth/signup", R"({"email":"half@example.com","password":"secret1"})", "application/json");
    ASSERT_TRUE(signUp);
    ASSERT_EQ(signUp->status, 200) << signUp->body;
    const json session = json::parse(signUp->body);
    const std::string uid = session["user"]["uid"], token = session["token"];

    const std::string body = json{{"path", "users/" + uid + "/userData"}, {"value", {{"money", 77}}}}.dump();
    RawConnection conn(server_->Port());
    conn.Send("POST /v1/db/set HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " + token +
              "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    // The server may see the end of the stream before it has answered. It has to take this as the
    // end of the requests, not as a client that has gone away.
    conn.ShutdownWrite();
    const std::string answer = conn.ReadAnswer(3s);
    EXPECT_EQ(StatusOf(answer), 200) << answer;
    EXPECT_TRUE(json::parse(BodyOf(answer), nullptr, false).is_object()) << answer;
    EXPECT_TRUE(conn.ClosedWithin(2s)) << "the server keeps a connection its client has ended";

    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    // Read back over another connection, to prove that the write was stored and not merely
    // answered.
    auto read = client.Post("/v1/db/get", auth, json{{"path", "users/" + uid + "/userData/money"}}.dump(), "application/json");
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body)["value"], 77);
}

TEST_F(ServerTransportTest, ConnectionsOverTheBoundsAreRefused) {
    struct Case {
        std::vector<std::string> options;
        bool otherAddressAdmitted;  // the bound is per address, not in all
    };
    // A per-address bound of 0 switches that bound off, so in the second case only the total of 3
    // can refuse.
    const std::vector<Case> cases = {
        {{"--max-connections-per-address", "3"}, true},
        {{"--max-connections", "3", "--max-connections-per-address", "0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--threads", "1"});
        Start(options);
        std::vector<RawConnection> open;
        for (int i = 0; i < 3; ++i) open.push_back(KeptAlive());
        RawConnection over(server_->Port());
        // Nothing was sent on this connection: the refusal comes for the connection itself,
        // without waiting for a request.
        const std::string refusal = over.ReadAnswer(2s);
        EXPECT_EQ(StatusOf(refusal), 503) << c.options[0];
        EXPECT_EQ(CodeOf(refusal), 16) << refusal;
        EXPECT_TRUE(over.ClosedWithin(2s));

        RawConnection other(server_->Port(), "127.0.0.2");
        other.Send(kHealth);
        EXPECT_EQ(StatusOf(other.ReadAnswer(2s)), c.otherAddressAdmitted ? 200 : 503) << c.options[0];
        other.Close();

        // A closed connection gives its place back (once the server has seen it close).
        open.pop_back();
        int status = 0;
        // Tries again for up to 2 s, since the server learns of the close a little later. Each
        // attempt closes its connection at the end of its round.
        for (const auto end = Clock::now() + 2s; status != 200 && Clock::now() < end;) {
            RawConnection again(server_->Port());
            again.Send(kHealth);
            status = StatusOf(again.ReadAnswer(2s));
        }
        EXPECT_EQ(status, 200) << c.options[0];
    }
}

// What the game's client and plain HTTP clients rely on, byte for byte where it matters.
TEST_F(ServerTransportTest, RequestsAreAnsweredAsHttpOneOneSays) {
    Start({"--threads", "2"});
    const std::string get = R"({"path":"version"})";
    // Left without the final blank line so that each case can add headers of its own.
    const std::string post = "POST /v1/db/get HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n";
    struct Case {
        const char* what;
        std::string request;
        std::vector<int> statuses;  // the answers, in order
        bool closed;
        std::string lastBody;
    };
    // The request body `get` is 18 bytes long, which is the Content-Length of 18 and, in
    // hexadecimal, the chunk size of 12. In the 100 Continue case the body follows at once, and
    // StatusOf skips an interim answer. 70,000 bytes exceed the limit of 65,536.
    const std::vector<Case> cases = {
        {"two requests in one send", kHealth + kHealth, {200, 200}, false, R"({"status":"ok","store":"sqlite"})"},
        {"a body sent after 100 Continue", post + "Expect: 100-continue\r\nContent-Length: 18\r\n\r\n" + get, {200}, false, R"({"value":null})"},
        {"a chunked body", post + "Transfer-Encoding: chunked\r\n\r\n12\r\n" + get + "\r\n0\r\n\r\n", {200}, false, R"({"value":null})"},
        {"Connection: close", "GET /v1/health HTTP/1.1\r\nConnection: close\r\n\r\n", {200}, true, R"({"status":"ok","store":"sqlite"})"},
        {"HTTP/1.0", "GET /v1/health HTTP/1.0\r\n\r\n", {200}, true, R"({"status":"ok","store":"sqlite"})"},
        {"a query", "GET /v1/health?probe=1 HTTP/1.1\r\nHost: t\r\n\r\n", {200}, false, R"({"status":"ok","store":"sqlite"})"},
        {"HEAD", "HEAD /v1/health HTTP/1.1\r\nHost: t\r\n\r\n", {200}, false, ""},
        {"not HTTP", "hello\r\n\r\n", {400}, true, R"({"error":{"code":2,"message":"bad request","name":"BadRequest"}})"},
        {"a body over 64 KiB", post + "Content-Length: 70000\r\n\r\n" + std::string(70000, ' '), {413}, true,
         R"({"error":{"code":13,"message":"the body is too large","name":"PayloadTooLarge"}})"},
    };
    for (const Case& c : cases) {
        RawConnection conn(server_->Port());
        ASSERT_TRUE(conn.Send(c.request)) << c.what;
        // Outlives the inner loop, so the checks on body and content type look at the last answer.
        std::string answer;
        for (int expected : c.statuses) {
            // For two requests in one send, the second answer may have arrived with the first and
            // then comes from the bytes kept back. If the answer to HEAD declares a length, this
            // waits out its 2 s and returns the head alone, so the body is empty.
            answer = conn.ReadAnswer(2s);
            EXPECT_EQ(StatusOf(answer), expected) << c.what << ": " << answer;
        }
        EXPECT_EQ(BodyOf(answer), c.lastBody) << c.what;
        EXPECT_NE(answer.find("Content-Type: application/json\r\n"), std::string::npos) << c.what;
        // A close gets up to 2 s to arrive, while 100 ms of quiet are enough to count the
        // connection as kept open.
        EXPECT_EQ(conn.ClosedWithin(c.closed ? 2000ms : 100ms), c.closed) << c.what;
    }
}

}  // namespace
