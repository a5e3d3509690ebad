/*
 * Runs the turtle-cloud server as a process on a temporary database and sends it HTTP requests,
 * most of which it has to refuse. Refusal boils an answer down to its status and error code, and
 * the tests compare such pairs. Two tests also change the database from outside the running
 * server, once through a CloudService in the test process and once through the command line, and
 * then read the result through the server. The command line's own exit codes are checked at the
 * end.
 */
#include "TestServer.h"
#include "TestStores.h"

#include "cloud/CloudService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Requests a game never sends, straight at the server: each gets a 4xx with a JSON error and
// the server stays up.
class ServerProtocolTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<cloudtest::TurtleCloudProcess>((dir_ / "server.db").string());
        ASSERT_FALSE(server_->Url().empty()) << "turtle-cloud did not start";
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    }
    void TearDown() override {
        // The client lets go of its connection first, then the server stops, and only then is the
        // folder with its database removed. The error_code form keeps a failed removal from
        // throwing.
        client_.reset();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The status, and the error code of the body (-1 when the body is not the JSON error shape).
    static std::pair<int, int> Refusal(const httplib::Result& res) {
        // No answer at all gives status 0, which equals none of the expected pairs.
        if (!res) return {0, -1};
        // With exceptions off, a body that is not JSON comes back as a discarded value instead of
        // ending the test. A successful answer has no "error" and gives its status with -1.
        json body = json::parse(res->body, nullptr, false);
        if (body.is_discarded() || !body.contains("error") || !body["error"].contains("code") ||
            !body["error"].contains("message"))
            return {res->status, -1};
        return {res->status, body["error"]["code"].get<int>()};
    }

    std::filesystem::path dir_ = cloudtest::MakeTempFolder("protocol");
    std::unique_ptr<cloudtest::TurtleCloudProcess> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ServerProtocolTest, MalformedRequestsGetJsonErrors) {
    struct Case {
        const char* route;
        std::string body;
        int status;
        int code;
    };
    // Code 2 goes with a malformed request, 4 with a forbidden write, 5 with a missing sign-in and
    // 3 with an unknown route. A sign-in without an email and a sign-up without a password have
    // codes of their own, 37 and 38. Setting the version without a value is 400 and with one 403,
    // so the form is judged before the right to write.
    const std::vector<Case> cases = {
        {"/v1/db/get", "{\"path\":", 400, 2},
        {"/v1/db/get", "", 400, 2},
        {"/v1/db/get", "[1,2]", 400, 2},
        {"/v1/db/get", "\xff\xfe\x00garbage", 400, 2},
        {"/v1/db/get", R"({"path":5})", 400, 2},
        {"/v1/db/get", R"({"path":"users//x"})", 400, 2},
        {"/v1/db/get", R"({"path":"users/../version"})", 400, 2},
        {"/v1/db/get", R"({"path":"ver\u0001sion"})", 400, 2},
        {"/v1/db/get", R"({"path":"/version"})", 400, 2},
        {"/v1/db/set", R"({"path":"version"})", 400, 2},
        {"/v1/db/set", R"({"path":"version","value":"9"})", 403, 4},
        {"/v1/db/children", R"({"path":"scoreboards/x"})", 400, 2},
        {"/v1/db/children", R"({"path":"scoreboards/x","limitToLast":"10"})", 400, 2},
        {"/v1/db/children", R"({"path":"scoreboards/x","limitToLast":-3})", 400, 2},
        {"/v1/auth/signin", R"({"email":["a"],"password":"x"})", 400, 2},
        {"/v1/auth/signin", R"({"password":"secret1"})", 400, 37},
        {"/v1/auth/signup", R"({"email":"a@b.co"})", 400, 38},
        {"/v1/auth/profile", R"({"displayName":"X"})", 401, 5},
        {"/v1/nothing/here", "{}", 404, 3},
    };
    for (const Case& c : cases) {
        auto res = client_->Post(c.route, c.body, "application/json");
        EXPECT_EQ(Refusal(res), std::make_pair(c.status, c.code)) << c.route << " " << c.body;
    }
    EXPECT_EQ(Refusal(client_->Get("/v1/db/get")), std::make_pair(404, 3)) << "a wrong method is no route";
    EXPECT_EQ(Refusal(client_->Delete("/v1/db/set")), std::make_pair(404, 3));

    // The version can be read without signing in, but an Authorization header that is present and
    // wrong is refused, not ignored.
    httplib::Headers badAuth = {{"Authorization", "Basic abc"}};
    EXPECT_EQ(Refusal(client_->Post("/v1/db/get", badAuth, R"({"path":"version"})", "application/json")),
              std::make_pair(401, 5));
    httplib::Headers unknownToken = {{"Authorization", "Bearer " + std::string(64, 'f')}};
    EXPECT_EQ(Refusal(client_->Post("/v1/db/get", unknownToken, R"({"path":"version"})", "application/json")),
              std::make_pair(401, 5));

    // Nesting as deep as the size limit allows, in a field and in a written value.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    EXPECT_EQ(Refusal(client_->Post("/v1/db/get", R"({"path":"version","x":)" + deep + "}", "application/json")).first, 200);
    EXPECT_EQ(Refusal(client_->Post("/v1/db/set", R"({"path":"version","value":)" + deep + "}", "application/json")),
              std::make_pair(403, 4));

    // Over the size limit, however well-formed.
    const std::string big = json{{"path", "version"}, {"pad", std::string(70 * 1024, 'x')}}.dump();
    EXPECT_EQ(Refusal(client_->Post("/v1/db/get", big, "application/json")), std::make_pair(413, 13));

    auto health = client_->Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // A wrong method on this route is 405 and names the allowed one, whereas the database routes
    // above answer 404.
    auto posted = client_->Post("/v1/health", "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
    EXPECT_EQ(posted->get_header_value("Allow"), "GET");
    EXPECT_NE(json::parse(posted->body)["error"]["message"].get<std::string>().find("answers GET only, not POST"), std::string::npos)
        << posted->body;
    EXPECT_TRUE(server_->Alive());
}

TEST_F(ServerProtocolTest, ARecordAnswersItsRevisionAndAWriteBasedOnAnOlderOneIsAConflict) {
    auto up = client_->Post("/v1/auth/signup", R"({"email":"rev@example.com","password":"turtle-pass"})", "application/json");
    ASSERT_TRUE(up);
    ASSERT_EQ(up->status, 200) << up->body;
    const json session = json::parse(up->body);
    const std::string uid = session["user"]["uid"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + session["token"].get<std::string>()}};
    // Gives the player the name Rev, so the ranking entry refused below is the player's own and
    // not someone else's.
    ASSERT_EQ(client_->Post("/v1/auth/profile", auth, R"({"displayName":"Rev"})", "application/json")->status, 200);
    const auto post = [&](const char* route, const json& body) { return client_->Post(route, auth, body.dump(), "application/json"); };
    const std::string record = "users/" + uid + "/userData";

    // A record never written reads as null at revision 0, so a first write is based on 0 and makes
    // it 1.
    auto read = post("/v1/db/get", {{"path", record}});
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body), (json{{"value", nullptr}, {"revision", 0}}));
    auto first = post("/v1/db/set", {{"path", record}, {"value", {{"money", 100}}}, {"ifRevision", 0}});
    ASSERT_TRUE(first);
    EXPECT_EQ(json::parse(first->body), (json{{"revision", 1}}));
    // Still based on 0 while the record is at 1, so the write is refused. The next one names the
    // right revision, but as text, which is malformed.
    EXPECT_EQ(Refusal(post("/v1/db/set", {{"path", record}, {"value", {{"money", 5}}}, {"ifRevision", 0}})), std::make_pair(409, 17));
    EXPECT_EQ(Refusal(post("/v1/db/set", {{"path", record}, {"value", {{"money", 5}}}, {"ifRevision", "1"}})), std::make_pair(400, 2));
    // A path inside the record answers with the revision of the whole record, and the value of 100
    // shows that neither refused write got through.
    EXPECT_EQ(json::parse(post("/v1/db/get", {{"path", record + "/money"}})->body), (json{{"value", 100}, {"revision", 1}}));

    // A ranking entry has no revision; a player never writes one here (the verifier does, see
    // VerifierTest), not even with a revision.
    ASSERT_TRUE(cloud::CloudService(cloud::OpenStore((dir_ / "server.db").string()))
                    .Set(cloud::Caller::Verifier(), "scoreboards/jump/Rev", 10)
                    .ok());
    EXPECT_EQ(Refusal(post("/v1/db/set", {{"path", "scoreboards/jump/Rev"}, {"value", 20}})), std::make_pair(403, 4));
    EXPECT_EQ(Refusal(post("/v1/db/set", {{"path", "scoreboards/jump/Rev"}, {"value", 20}, {"ifRevision", 0}})), std::make_pair(403, 4));
    // Compares the whole object, so a "revision" member in the answer would fail here. The 10
    // shows that both refused writes left the entry alone.
    EXPECT_EQ(json::parse(post("/v1/db/get", {{"path", "scoreboards/jump/Rev"}})->body), (json{{"value", 10}}));
}

TEST_F(ServerProtocolTest, SetVersionPublishesWhatEveryoneReads) {
    // Writes to the database the server has open; the read that follows has to see the new value
    // without a restart.
    EXPECT_EQ(cloudtest::RunTurtleCloud({"set-version", "2.0.1", "--db", (dir_ / "server.db").string()}), 0);
    auto res = client_->Post("/v1/db/get", R"({"path":"version"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["value"], "2.0.1");

    EXPECT_EQ(cloudtest::RunTurtleCloud({"--help"}), 0);
    // Wrong usage gives 2: here a missing version, below a missing --db, a port above 65535, a
    // timeout of zero, a word or a negative number where a count belongs, and an unknown command.
    EXPECT_EQ(cloudtest::RunTurtleCloud({"set-version", "--db", (dir_ / "server.db").string()}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve"}), 2) << "no --db";
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve", "--db", "x.db", "--port", "99999"}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve", "--db", "x.db", "--request-timeout", "0"}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve", "--db", "x.db", "--idle-timeout", "soon"}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve", "--db", "x.db", "--max-connections-per-address", "-1"}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"launch"}), 2);
}

}  // namespace
