#include "RawConnection.h"
#include "TestServer.h"
#include "TestStores.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using cloudtest::BodyOf;
using cloudtest::RawConnection;
using cloudtest::StatusOf;
using namespace std::chrono_literals;

// Larger than the server's socket buffer can ever hold, so that how the client reads decides how
// the write goes.
constexpr std::size_t kBigFileBytes = 12 * 1024 * 1024;

std::string Request(const std::string& method, const std::string& path) {
    return method + " " + path + " HTTP/1.1\r\nHost: t\r\n\r\n";
}

// The game's files served by the real program with --web, over its sockets: a large file to a
// fast, a slow and a stalled client, HEAD and the API on one kept-alive connection.
class SiteTransportTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "site");
        std::ofstream(dir_ / "site" / "index.html") << "<!doctype html><title>Turtle Pet</title>";
        // No "\r\n" in it, so that the answer's body is found after the head's end.
        std::string big(kBigFileBytes, 'a');
        for (std::size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>('b' + i % 23);
        std::ofstream(dir_ / "site" / "turtle-pet.wasm", std::ios::binary) << big;
        big_ = big;
    }
    void Start(std::vector<std::string> options) {
        options.insert(options.end(), {"--threads", "4", "--web", (dir_ / "site").string()});
        server_ = std::make_unique<cloudtest::TurtleCloudProcess>((dir_ / "server.db").string(), std::move(options));
        ASSERT_FALSE(server_->Url().empty()) << "turtle-cloud did not start";
    }
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_ = cloudtest::MakeTempFolder("site-transport");
    std::unique_ptr<cloudtest::TurtleCloudProcess> server_;
    std::string big_;
};

TEST_F(SiteTransportTest, PagesHeadAndApiShareOneKeptAliveConnection) {
    Start({});
    RawConnection c(server_->Port());
    ASSERT_TRUE(c.Send(Request("HEAD", "/turtle-pet.wasm")));
    // Whatever comes within a while: the head alone, or the next answer would be read as its body.
    const std::string head = c.ReadAnswer(1s);
    EXPECT_EQ(StatusOf(head), 200);
    EXPECT_NE(head.find("Content-Length: " + std::to_string(kBigFileBytes) + "\r\n"), std::string::npos);
    EXPECT_NE(head.find("Content-Type: application/wasm\r\n"), std::string::npos);
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << "a HEAD answer with " << BodyOf(head).size() << " bytes of body";

    ASSERT_TRUE(c.Send(Request("GET", "/turtle-pet.wasm") + Request("GET", "/v1/health") + Request("GET", "/")));
    const std::string get = c.ReadAnswer(10s);
    EXPECT_EQ(StatusOf(get), 200);
    EXPECT_TRUE(BodyOf(get) == big_) << "got " << BodyOf(get).size() << " bytes";
    const std::string health = c.ReadAnswer(5s);
    EXPECT_EQ(StatusOf(health), 200);
    EXPECT_NE(BodyOf(health).find("\"ok\""), std::string::npos);
    EXPECT_EQ(BodyOf(c.ReadAnswer(5s)), "<!doctype html><title>Turtle Pet</title>");
}

TEST_F(SiteTransportTest, ASlowPhoneGetsTheWholeGameAStalledOneIsDropped) {
    Start({"--request-timeout", "0.5"});
    // Slow but steady: the file takes several times the request deadline, each piece well within it.
    RawConnection slow(server_->Port(), "", 64 * 1024);
    ASSERT_TRUE(slow.Send(Request("GET", "/turtle-pet.wasm")));
    const std::string got = slow.ReadAnswerPaced(256 * 1024, 40ms, 30s);
    EXPECT_EQ(StatusOf(got), 200);
    EXPECT_TRUE(BodyOf(got) == big_) << "got " << BodyOf(got).size() << " of " << kBigFileBytes << " bytes";

    // One that takes nothing for longer than the deadline loses the connection, and what it held.
    RawConnection stalled(server_->Port(), "", 64 * 1024);
    ASSERT_TRUE(stalled.Send(Request("GET", "/turtle-pet.wasm")));
    std::this_thread::sleep_for(2s);
    const std::string cut = stalled.ReadAnswer(10s);
    EXPECT_EQ(StatusOf(cut), 200);
    EXPECT_TRUE(server_->Alive());
    EXPECT_LT(BodyOf(cut).size(), kBigFileBytes);

    RawConnection after(server_->Port());
    ASSERT_TRUE(after.Send(Request("GET", "/v1/health")));
    EXPECT_EQ(StatusOf(after.ReadAnswer(5s)), 200);
    EXPECT_TRUE(server_->Alive());
}

TEST(SiteOption, AWebFolderThatIsNotThereStopsTheStart) {
    const auto dir = cloudtest::MakeTempFolder("site-option");
    const std::string db = (dir / "server.db").string();
    EXPECT_EQ(cloudtest::RunTurtleCloud({"serve", "--db", db, "--port", "0", "--web", (dir / "missing").string()}), 2);
    EXPECT_EQ(cloudtest::RunTurtleCloud({"set-version", "1.0", "--db", db, "--web", dir.string()}), 2);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
