/*
 * Drives CloudService directly, without a network, against a scratch SQLite or PostgreSQL store.
 * The fixture gives the service a clock moved by hand and a password check that counts its calls,
 * so pauses, expiry and the cost of a sign-in can be tested without waiting. A test signs players
 * up, takes the Caller that Authenticate makes from a token, and passes it to reads and writes of
 * a JSON tree, where it decides what is allowed. The operator caller prepares data and looks at
 * results past the players' rules. Some tests go below the service and work on its tables through
 * a transaction.
 */
#include "TestStores.h"

#include "cloud/CloudService.h"
#include "cloud/Crypto.h"
#include "cloud/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <thread>

namespace {

using cloud::Caller;
using cloud::CloudService;
using cloud::ErrorCode;
using nlohmann::json;
using cloudtest::ManualClock;
using cloudtest::ScratchStore;

// In milliseconds, the unit of nowMs and sessionLifetimeMs: 60 * kMinute is 3,600,000, one hour.
constexpr std::int64_t kMinute = 60'000;

// Every case runs against both stores: one suite, so they cannot drift apart.
class CloudServiceTest : public testing::TestWithParam<std::string> {
protected:
    // Builds a new store and service for each test, so accounts, claims and failed attempts do not
    // carry over from one to the next.
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        // A store that cannot be reached here skips its cases with the reason. The skip also
        // leaves SetUp, so service_ stays null, and the test body does not run.
        if (!scratch_->Available()) GTEST_SKIP() << scratch_->WhyUnavailable();
        cloud::ServiceOptions options;
        options.nowMs = clock_.Fn();
        options.sessionLifetimeMs = 60 * kMinute;
        // Wraps the real check, so the outcome is genuine and the count tells how many times a
        // password was compared with a hash.
        options.verifyPassword = [this](const std::string& hash, std::string_view password) {
            ++passwordChecks_;
            return cloud::VerifyPassword(hash, password);
        };
        service_ = std::make_unique<CloudService>(scratch_->Open(), options);
    }

    // Holds the token beside the caller because a caller keeps the display name it was
    // authenticated with. After a rename, a test authenticates the token again to get a caller
    // with the new name.
    struct Player {
        Caller caller;
        std::string token;
    };

    // Sign-ups hash a password on purpose slowly, so each test makes only the players it needs.
    Player Register(const std::string& email, const std::string& nickname) {
        // Signs up, authenticates and, if a nickname is given, claims it as the display name. An
        // empty nickname leaves the player nameless. No "nicknames" entry is written here, so
        // tests of that path make their own.
        auto session = service_->SignUp(email, "turtle-pass");
        EXPECT_TRUE(session.ok()) << (session.ok() ? "" : session.error().message);
        if (!session.ok()) return {};
        auto caller = service_->Authenticate(session.value().token);
        EXPECT_TRUE(caller.ok());
        if (!nickname.empty()) {
            auto named = service_->SetDisplayName(caller.value(), nickname);
            EXPECT_TRUE(named.ok()) << (named.ok() ? "" : named.error().message);
            // The first caller dates from before the name was set. Ranking entries are allowed by
            // the caller's display name, so it is fetched again.
            caller = service_->Authenticate(session.value().token);
        }
        return {caller.value(), session.value().token};
    }

    // Writes as the operator. The assertion returns from this helper alone: the test is marked
    // failed but goes on after the call.
    void OperatorSet(const std::string& path, const json& value) {
        auto r = service_->Set(Caller::Operator(), path, value);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    // Reads as the operator and takes the value unchecked, so it suits paths where the read itself
    // is expected to succeed. A path holding nothing gives null.
    json OperatorGet(const std::string& path) { return service_->Get(Caller::Operator(), path).value(); }

    // The clock and the counter are declared before service_, which uses both through its options.
    // Members are destroyed in reverse order, so the service goes first and does not outlive what
    // it calls.
    ManualClock clock_;
    // Atomic because the concurrent sign-in test runs the check from many threads at once.
    std::atomic<int> passwordChecks_{0};
    std::unique_ptr<ScratchStore> scratch_;
    std::unique_ptr<CloudService> service_;
};

// The parameter doubles as the test name's suffix, so a failure names its store, as in
// AccessRuleMatrix/sqlite. GoogleTest takes letters, digits and underscores there, which a new
// store's name has to keep to.
INSTANTIATE_TEST_SUITE_P(Stores, CloudServiceTest, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST_P(CloudServiceTest, RegistrationRefusalsCarryTheFormCodes) {
    ASSERT_TRUE(service_->SignUp("taken@example.com", "secret1").ok());
    struct Case {
        const char* email;
        const char* password;
        ErrorCode code;
    };
    // With both fields empty the address is reported first. A password of five characters is weak,
    // while the seven of "secret1" pass. The last row shows that an address differing only in
    // letter case is the same account.
    const Case cases[] = {
        {"", "secret1", ErrorCode::MissingEmail},
        {"", "", ErrorCode::MissingEmail},
        {"new@example.com", "", ErrorCode::MissingPassword},
        {"not-an-address", "secret1", ErrorCode::InvalidEmail},
        {"two@@example.com", "secret1", ErrorCode::InvalidEmail},
        {"blank inside@example.com", "secret1", ErrorCode::InvalidEmail},
        {"new@example.com", "12345", ErrorCode::WeakPassword},
        {"taken@example.com", "secret1", ErrorCode::EmailAlreadyInUse},
        {"TAKEN@example.com", "secret1", ErrorCode::EmailAlreadyInUse},
    };
    for (const Case& c : cases) {
        auto r = service_->SignUp(c.email, c.password);
        // Stops the test rather than going on, because the lines below read error(), which a
        // success does not have.
        ASSERT_FALSE(r.ok()) << c.email;
        EXPECT_EQ(r.error().code, c.code) << c.email << " / " << c.password;
        EXPECT_FALSE(r.error().message.empty());
    }
    // 8, 11, 23, 37 and 38 are the numbers the registration form maps to its messages.
    EXPECT_EQ(static_cast<int>(ErrorCode::EmailAlreadyInUse), 8);
    // The number itself is pinned, not just the name, since the form knows the code by its number.
    // Reordering the enum would break the form without breaking the build.
    EXPECT_EQ(static_cast<int>(ErrorCode::WeakPassword), 23);
}

// An unknown address pays for one password check like a known one, so the time of the answer
// does not tell which addresses have accounts; the codes stay the ones the form shows.
TEST_P(CloudServiceTest, SignInRefusalsCarryTheFormCodes) {
    ASSERT_TRUE(service_->SignUp("shell@example.com", "right-pass").ok());
    struct Case {
        const char* email;
        const char* password;
        ErrorCode code;
        // How many password comparisons the sign-in must cost.
        int passwordChecks;
    };
    // Input refused for its form costs no check, since nothing about accounts is given away by it.
    // The unknown address costs one, the same as the wrong password. A leading blank is not
    // trimmed but makes the address invalid.
    const Case cases[] = {
        {"", "right-pass", ErrorCode::MissingEmail, 0},
        {"shell@example.com", "", ErrorCode::MissingPassword, 0},
        {"shell.example.com", "right-pass", ErrorCode::InvalidEmail, 0},
        {" shell@example.com", "right-pass", ErrorCode::InvalidEmail, 0},
        {"nobody@example.com", "right-pass", ErrorCode::UserNotFound, 1},
        {"shell@example.com", "wrong-pass", ErrorCode::WrongPassword, 1},
        {"nobody@example.com", "right-pass", ErrorCode::UserNotFound, 1},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the count compared below belongs to this sign-in alone.
        passwordChecks_ = 0;
        auto r = service_->SignIn(c.email, c.password);
        ASSERT_FALSE(r.ok()) << c.email;
        EXPECT_EQ(r.error().code, c.code) << c.email << " / " << c.password;
        EXPECT_EQ(passwordChecks_.load(), c.passwordChecks) << c.email << " / " << c.password;
    }
    EXPECT_EQ(static_cast<int>(ErrorCode::InvalidEmail), 11);
    EXPECT_EQ(static_cast<int>(ErrorCode::WrongPassword), 12);
    EXPECT_EQ(static_cast<int>(ErrorCode::UserNotFound), 14);

    // The address is matched without regard to letter case and comes back in lower case, whatever
    // was typed.
    auto ok = service_->SignIn("Shell@Example.com", "right-pass");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value().user.email, "shell@example.com");
    // Session tokens are 64 characters long. The session test uses the same length for a made-up
    // token that has the right size but belongs to nobody.
    EXPECT_EQ(ok.value().token.size(), 64u);
}

// Looks at the stored rows themselves, since no path of the tree leads to them. The store is this
// test's own, so one sign-up gives exactly one account and one session.
TEST_P(CloudServiceTest, OnlyHashesOfPasswordsAndTokensAreStored) {
    auto session = service_->SignUp("hash@example.com", "plain-pass");
    ASSERT_TRUE(session.ok());
    auto tx = service_->GetStore().Begin(cloud::TxMode::Read);
    auto accounts = tx->Query("SELECT password_hash FROM accounts");
    ASSERT_EQ(accounts.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the Argon2id marker, which names the hash inside the stored string.
    EXPECT_EQ(accounts[0][0].Str().rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(accounts[0][0].Str().find("plain-pass"), std::string::npos);
    auto sessions = tx->Query("SELECT token_hash FROM sessions");
    ASSERT_EQ(sessions.size(), 1u);
    // The token the player holds must differ from the stored value, so a copy of the table does
    // not hold tokens that can be presented as they are.
    EXPECT_NE(sessions[0][0].Str(), session.value().token);
}

// Every family of paths against the owner, another signed-in player and a signed-out caller.
TEST_P(CloudServiceTest, AccessRuleMatrix) {
    Player alice = Register("alice@example.com", "Alice");
    Player bob = Register("bob@example.com", "Bob");
    const Caller out = Caller::SignedOut();
    // Written by the operator, since the table below expects players to be refused this path.
    OperatorSet("version", "1.0");

    // Owner is Alice, whose uid replaces {a} in the paths. Other is Bob, signed in but not the
    // owner.
    enum Who { Owner, Other, Out };
    struct Case {
        const char* path;
        bool write;
        json value;
        bool owner, other, signedOut;  // allowed?
    };
    const std::string a = alice.caller.uid;
    // Rows run from top to bottom on one tree, so later rows see what allowed writes left behind.
    // Being allowed to read does not need a value: scoreboards/jump is read before any score
    // exists and still answers without an error. Reading one board is open to anyone, but the list
    // of all boards is closed, as is the root.
    const std::vector<Case> cases = {
        {"version", false, nullptr, true, true, true},
        {"version", true, "2.0", false, false, false},
        {"nicknames", false, nullptr, true, true, true},
        {"nicknames/{a}", false, nullptr, true, true, true},
        {"nicknames/{a}", true, "Alice", true, false, false},
        {"nicknames", true, json{{"x", "Alice"}}, false, false, false},
        {"users/{a}", false, nullptr, true, false, false},
        {"users/{a}/userData", false, nullptr, true, false, false},
        {"users/{a}/userData", true, json{{"money", 5}, {"lvl", 2}, {"experience", 1.5}, {"nickname", "Alice"}}, true, false, false},
        {"users/{a}/userData/money", true, 12, true, false, false},
        {"users/{a}/roomSetting/colors", true, json{{"roomColors", "1|0|4|:2|2|0|"}}, true, false, false},
        {"users/{a}/inventory/wear", true, "0|4|7", true, false, false},
        {"users", false, nullptr, false, false, false},
        {"scoreboards/jump", false, nullptr, true, true, true},
        {"scoreboards/jump/Alice", false, nullptr, true, true, true},
        {"scoreboards/jump/Alice", true, 150, true, false, false},
        {"scoreboards/jump", true, json{{"Alice", 1}}, false, false, false},
        {"scoreboards", false, nullptr, false, false, false},
        {"elsewhere", false, nullptr, false, false, false},
        {"elsewhere", true, 1, false, false, false},
        {"", false, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        // Replaces the first {a} only, which is enough because no path in the table has two.
        if (auto at = path.find("{a}"); at != std::string::npos) path.replace(at, 3, a);
        for (Who who : {Owner, Other, Out}) {
            const Caller& caller = who == Owner ? alice.caller : who == Other ? bob.caller : out;
            const bool expected = who == Owner ? c.owner : who == Other ? c.other : c.signedOut;
            const ErrorCode code = c.write ? service_->Set(caller, path, c.value).code() : service_->Get(caller, path).code();
            const char* name = who == Owner ? "owner" : who == Other ? "other" : "signed out";
            // A refusal has to be PermissionDenied itself. Any other error would mean that the
            // call got past the access rule, or failed before reaching it.
            if (expected) EXPECT_EQ(code, ErrorCode::None) << (c.write ? "write " : "read ") << path << " by " << name;
            else EXPECT_EQ(code, ErrorCode::PermissionDenied) << (c.write ? "write " : "read ") << path << " by " << name;
        }
    }
    // The refused writes of "2.0" left no trace, and the same write succeeds for the operator.
    EXPECT_EQ(OperatorGet("version"), "1.0");
    EXPECT_TRUE(service_->Set(Caller::Operator(), "version", "2.0").ok());
    EXPECT_EQ(service_->Get(out, "version").value(), "2.0");
    // The refused write of the whole board, which had 1 for Alice, did not touch the 150 she wrote
    // herself. Bob may read it though he may not write it.
    EXPECT_EQ(service_->Get(bob.caller, "scoreboards/jump/Alice").value(), 150);
}

// Alice writes to places she owns, so the access rule lets these through and the refusal comes
// from the shape of the value.
TEST_P(CloudServiceTest, RecordShapesAreChecked) {
    Player alice = Register("shape@example.com", "Shape");
    const std::string u = "users/" + alice.caller.uid;
    struct Case {
        std::string path;
        json value;
    };
    // Numbers given as text are refused and so is text given as a number: nothing is converted.
    // Unknown fields are refused too. The row that writes {"userData": 5} at the user's root shows
    // that a write higher up is checked against the shapes of the records below it.
    const std::vector<Case> refused = {
        {u + "/userData", json{{"money", "5"}}},
        {u + "/userData/lvl", "3"},
        {u + "/userData/experience", json::object({{"x", 1}})},
        {u + "/userData/extra", 1},
        {u + "/userData/nickname", 7},
        {u + "/roomSetting/colors/roomColors", 12},
        {u + "/inventory/wear", json::array({0, 4})},
        {u + "/somethingElse", "x"},
        {u, json{{"userData", 5}}},
        {"scoreboards/jump/Shape", -1},
        {"scoreboards/jump/Shape", "100"},
        {"scoreboards/jump/Shape", json{{"best", 1}}},
        {"nicknames/" + alice.caller.uid, ""},
        {"nicknames/" + alice.caller.uid, std::string(33, 'n')},
        {"nicknames/" + alice.caller.uid, "a/b"},
        {"nicknames/" + alice.caller.uid, 5},
    };
    for (const Case& c : refused) {
        auto r = service_->Set(alice.caller, c.path, c.value);
        EXPECT_EQ(r.code(), ErrorCode::InvalidData) << c.path << " = " << c.value.dump();
    }
    // The longest name allowed here: 32 letters pass where 33 were refused above.
    EXPECT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, std::string(32, 'n')).ok());
    // Zero is a valid score, and so is a fraction. The two go in rising order, because a player's
    // entry may not be replaced by a lower one.
    EXPECT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Shape", 0).ok());
    EXPECT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Shape", 12.5).ok());
    // A 32-bit float of the game survives the trip exactly.
    EXPECT_TRUE(service_->Set(alice.caller, u + "/userData/money", static_cast<double>(1.0000001f)).ok());
    // Widening a float to a double loses nothing, so equality is exact here. A store that kept
    // fewer digits would turn 1.0000001 into 1 and fail.
    EXPECT_EQ(service_->Get(alice.caller, u + "/userData/money").value().get<float>(), 1.0000001f);
}

// BadRequest instead of PermissionDenied shows that the path is parsed before the access rule is
// asked.
TEST_P(CloudServiceTest, BadPathsAreRefusedBeforeAnyRule) {
    Player alice = Register("path@example.com", "");
    // Covers empty segments at the start, middle and end, the dot segments "." and "..", control
    // characters and bytes that are not UTF-8. A path such as users/../version must not be
    // resolved to another one.
    for (const char* path : {"users//x", "/users", "users/", "..", "users/../version", "version/.", "ver\x01sion",
                             "a\x7f", "\xff\xfe"}) {
        EXPECT_EQ(service_->Get(alice.caller, path).code(), ErrorCode::BadRequest) << path;
        EXPECT_EQ(service_->Set(alice.caller, path, 1).code(), ErrorCode::BadRequest) << path;
    }
    // Here the path is fine and the bad key is inside the value, so the code is InvalidData. Let
    // through, "a/b" would be a child that no path could reach, since the slash separates
    // segments.
    EXPECT_EQ(service_->Set(alice.caller, "users/" + alice.caller.uid + "/userData", json{{"a/b", 1}}).code(),
              ErrorCode::InvalidData);
    // Even the operator's values stop at the depth a path may have.
    json deep = 1;
    // Each turn wraps the value in one more object, giving 40 levels below "deep".
    for (int i = 0; i < 40; ++i) deep = json{{"k", deep}};
    EXPECT_EQ(service_->Set(Caller::Operator(), "deep", deep).code(), ErrorCode::InvalidData);
    // JSON has no way to write NaN, and it compares unequal to everything, itself included, so it
    // could not be ranked either.
    EXPECT_EQ(service_->Set(Caller::Operator(), "nan", std::nan("")).code(), ErrorCode::InvalidData);
}

TEST_P(CloudServiceTest, RankingIsTheLastTenByValueWithTiesByKey) {
    json board = json::object();
    // Gives p10 the value 0, p11 the value 10 and so on up to p24 with 140. p16 gets 60, the value
    // the two ties share.
    for (int i = 0; i < 15; ++i) board["p" + std::to_string(10 + i)] = i * 10;
    // Three entries share the value at the cut: the greater keys make it.
    board["tieB"] = 60;
    board["tieA"] = 60;
    OperatorSet("scoreboards/jump", board);
    auto last = service_->LastChildrenByValue(Caller::SignedOut(), "scoreboards/jump", 10);
    ASSERT_TRUE(last.ok()) << last.error().message;
    std::vector<std::string> keys;
    std::vector<double> values;
    for (const auto& [k, v] : last.value()) {
        keys.push_back(k);
        values.push_back(v.get<double>());
    }
    // Of 17 entries, the eight from p17 to p24 stand above 60 and leave two places. Three entries
    // hold 60, and in key order they are p16, tieA, tieB, so the last two are taken. The list runs
    // upwards, so the best score is at the end.
    EXPECT_EQ(keys, (std::vector<std::string>{"tieA", "tieB", "p17", "p18", "p19", "p20", "p21", "p22", "p23", "p24"}))
        << "ascending by value, equal values by key; p16 ties at 60 but sorts below both ties";
    EXPECT_EQ(values, (std::vector<double>{60, 60, 70, 80, 90, 100, 110, 120, 130, 140}));

    // Fewer entries than the limit all come back. The values are chosen so that the order by
    // value, A, C, B, differs from the order by key.
    OperatorSet("scoreboards/dinghy", json{{"A", 5}, {"B", 120}, {"C", 40}});
    auto few = service_->LastChildrenByValue(Caller::SignedOut(), "scoreboards/dinghy", 10);
    ASSERT_TRUE(few.ok());
    ASSERT_EQ(few.value().size(), 3u);
    EXPECT_EQ(few.value()[0].first, "A");
    EXPECT_EQ(few.value()[1].first, "C");
    EXPECT_EQ(few.value()[2].first, "B");

    // A board nobody has written is an empty list, not an error, but a limit of zero is a bad
    // request.
    auto none = service_->LastChildrenByValue(Caller::SignedOut(), "scoreboards/nothing", 10);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
    EXPECT_EQ(service_->LastChildrenByValue(Caller::SignedOut(), "scoreboards/jump", 0).code(), ErrorCode::BadRequest);
}

TEST_P(CloudServiceTest, ChildrenOfMixedKindsOrderLikeTheTree) {
    OperatorSet("mixed", json{{"s", "text"}, {"n", 3}, {"t", true}, {"f", false}, {"o", json{{"x", 1}}}});
    auto all = service_->LastChildrenByValue(Caller::Operator(), "mixed", 10).value();
    std::vector<std::string> keys;
    for (const auto& kv : all) keys.push_back(kv.first);
    // The kinds rank before the values do: false, true, numbers, texts, then objects. An object
    // child is returned whole with what is below it.
    EXPECT_EQ(keys, (std::vector<std::string>{"f", "t", "n", "s", "o"}));
    EXPECT_EQ(all.back().second, (json{{"x", 1}}));
}

TEST_P(CloudServiceTest, WritesReplaceSubtreesAndLeavesInPlace) {
    Player alice = Register("tree@example.com", "Tree");
    const std::string u = "users/" + alice.caller.uid;
    // Set up with two records side by side, so the steps below can tell a write inside one record
    // from a write over the whole user.
    ASSERT_TRUE(service_->Set(alice.caller, u + "/userData", json{{"money", 5}, {"lvl", 2}, {"experience", 1.5}, {"nickname", "Tree"}}).ok());
    ASSERT_TRUE(service_->Set(alice.caller, u + "/inventory/wear", "0|4").ok());

    // A leaf inside the record changes that leaf alone.
    ASSERT_TRUE(service_->Set(alice.caller, u + "/userData/money", 99).ok());
    EXPECT_EQ(service_->Get(alice.caller, u + "/userData").value(),
              (json{{"money", 99}, {"lvl", 2}, {"experience", 1.5}, {"nickname", "Tree"}}));
    // Changing a neighbouring field must not turn the whole number 2 into 2.0, so the kind of
    // number is checked apart from its value.
    EXPECT_TRUE(service_->Get(alice.caller, u + "/userData/lvl").value().is_number_integer());

    // The record written again replaces it whole: a field left out is gone.
    ASSERT_TRUE(service_->Set(alice.caller, u + "/userData", json{{"money", 1}, {"lvl", 3}}).ok());
    EXPECT_EQ(service_->Get(alice.caller, u + "/userData").value(), (json{{"money", 1}, {"lvl", 3}}));

    // A write at the parent replaces every child under it.
    ASSERT_TRUE(service_->Set(alice.caller, u, json{{"inventory", {{"wear", "0"}}}}).ok());
    EXPECT_EQ(service_->Get(alice.caller, u).value(), (json{{"inventory", {{"wear", "0"}}}}));
    // Reading a place that has been removed succeeds with null, so callers tell "nothing there"
    // from a refusal by the code.
    EXPECT_TRUE(service_->Get(alice.caller, u + "/userData").value().is_null());

    // Null removes, and emptied objects vanish with it.
    ASSERT_TRUE(service_->Set(alice.caller, u + "/inventory/wear", nullptr).ok());
    EXPECT_TRUE(service_->Get(alice.caller, u).value().is_null());
    // The object that held the last child is gone too: the tree keeps no empty objects, and a read
    // cannot tell an emptied one from one that never was.
    EXPECT_TRUE(service_->Get(alice.caller, u + "/inventory").value().is_null());
}

// A value written over an existing one reads back as the new one, type and all, whatever the two
// have in common: same text, same number, same keys.
TEST_P(CloudServiceTest, AValueWrittenOverAnotherReadsBackExactly) {
    // Each case puts a value over another that shares something with it, where a store that
    // updates just the differences could keep an old type or an old child.
    const struct {
        const char* what;
        json before, after;
    } cases[] = {
        {"a text becomes the number it spells", json{{"x", "3"}}, json{{"x", 3}}},
        {"true becomes false", json{{"t", true}}, json{{"t", false}}},
        {"a whole number becomes the same number with a fraction", json{{"n", 3}}, json{{"n", 3.0}}},
        {"an object child becomes a leaf and a leaf an object", json{{"o", {{"x", 1}}}, {"l", 5}}, json{{"o", 2}, {"l", {{"y", 1}}}}},
        {"one child kept, one gone, one new", json{{"a", 1}, {"b", {{"c", 2}}}}, json{{"b", {{"c", 2}}}, {"d", 3}}},
        {"a leaf becomes an object", json("flat"), json{{"k", 1}}},
        {"the same value again", json{{"a", {{"b", "c"}}}}, json{{"a", {{"b", "c"}}}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A path of its own for each case, so nothing but its own "before" is there to be written
        // over.
        const std::string path = "rewrite/" + std::to_string(n++);
        OperatorSet(path, c.before);
        OperatorSet(path, c.after);
        // Compares the printed text because the JSON library holds 3 and 3.0 equal. As text, "3"
        // and "3.0" differ, so a lost fraction type is noticed.
        EXPECT_EQ(OperatorGet(path).dump(), c.after.dump()) << c.what;
    }
    // Rewritten scores are ranked by their new values.
    OperatorSet("scoreboards/rewrite", json{{"A", 5}, {"B", 120}, {"C", 40}});
    // C falls from 40 to 4 and A rises from 5 to 500, which turns the order around. A player could
    // not lower an entry like this, but the operator is not held to that rule.
    OperatorSet("scoreboards/rewrite", json{{"A", 500}, {"B", 120}, {"C", 4}});
    const auto ranked = service_->LastChildrenByValue(Caller::Operator(), "scoreboards/rewrite", 10).value();
    std::vector<std::string> keys;
    for (const auto& kv : ranked) keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_P(CloudServiceTest, ALeafWrittenOverBecomesAnObjectAndBack) {
    OperatorSet("a/b", 1);
    // Writing below a leaf replaces the leaf: b stops being 1 and becomes an object with the child
    // c.
    OperatorSet("a/b/c", "deep");
    EXPECT_EQ(OperatorGet("a"), (json{{"b", {{"c", "deep"}}}}));
    OperatorSet("a/b", "flat");
    EXPECT_EQ(OperatorGet("a"), (json{{"b", "flat"}}));
    // The flat value took the place of the object, so the old child c must not survive below it.
    EXPECT_TRUE(OperatorGet("a/b/c").is_null());
    auto kids = service_->LastChildrenByValue(Caller::Operator(), "a", 10).value();
    // A leftover of the object would show up as an extra child or as an object in place of the
    // text.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].second, "flat");
    // Removing something below a leaf finds nothing there and leaves the leaf alone.
    OperatorSet("a/b/c", nullptr);
    EXPECT_EQ(OperatorGet("a/b"), "flat");
}

TEST_P(CloudServiceTest, NicknamesAreUniqueAcrossUsers) {
    Player alice = Register("n1@example.com", "");
    Player bob = Register("n2@example.com", "");
    ASSERT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, "Shelly").ok());
    // A name claimed through the "nicknames" entry is closed to others both as an entry and as a
    // display name, since the two share one set of claims.
    EXPECT_EQ(service_->Set(bob.caller, "nicknames/" + bob.caller.uid, "Shelly").code(), ErrorCode::NicknameTaken);
    EXPECT_EQ(service_->SetDisplayName(bob.caller, "Shelly").code(), ErrorCode::NicknameTaken);
    EXPECT_TRUE(service_->Set(bob.caller, "nicknames/" + bob.caller.uid, "shelly").ok()) << "letter case makes another name";
    // Writing the same name again is no conflict with oneself.
    EXPECT_TRUE(service_->SetDisplayName(alice.caller, "Shelly").ok());
    EXPECT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, "Shelly").ok());
    // Once Alice holds another name under both, the old one is free.
    ASSERT_TRUE(service_->SetDisplayName(alice.caller, "Snappy").ok());
    ASSERT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, "Snappy").ok());
    EXPECT_TRUE(service_->SetDisplayName(bob.caller, "Shelly").ok());
    // The entry and the display name are separate values: Bob's entry still reads "shelly"
    // although his display name is now "Shelly".
    EXPECT_EQ(service_->Get(Caller::SignedOut(), "nicknames").value(),
              (json{{alice.caller.uid, "Snappy"}, {bob.caller.uid, "shelly"}}));
}

// Names are compared in their compatibility form: a name spelled with look-alike forms of
// another's letters is that name. Letter case makes another name, as the registration form
// allows. Invisible and direction-changing characters are refused, by both ways of claiming.
TEST_P(CloudServiceTest, NicknamesAreComparedInTheirCompatibilityForm) {
    Player holder = Register("holder@example.com", "");
    Player other = Register("other@example.com", "");
    // What must happen when the second player tries the name. Free means that it counts as a
    // different name, and Refused that it is not acceptable whoever holds what.
    enum Outcome { Taken, Free, Refused };
    struct Case {
        const char* what;
        const char* held;
        const char* tried;
        Outcome outcome;
    };
    // In each row the first name is held by one player and the second is tried by another.
    // Full-width letters fold to plain ones and the ligature to "fi", so both meet the held name.
    // A variation selector is ignored in comparing but not refused, as the emoji row needs it.
    // Characters that cannot be seen are refused outright.
    const Case cases[] = {
        {"full-width letters", "Bob", "\uFF22\uFF4F\uFF42", Taken},
        {"a ligature", "fish", "\uFB01sh", Taken},
        {"circled letters", "Ann", "\u24B6\u24DD\u24DD", Taken},
        {"a superscript digit", "Bob2", "Bob\u00B2", Taken},
        {"an accent written as a combining mark", "Zo\u00EB", "Zoe\u0308", Taken},
        {"the angstrom sign", "\u00C5sa", "\u212Bsa", Taken},
        {"a no-break space", "Big Ben", "Big\u00A0Ben", Taken},
        {"a variation selector", "Bob", "Bob\uFE0F", Taken},
        {"letter case", "Bob", "bob", Free},
        {"letters without their accents", "\u017B\u00F3\u0142w", "Zolw", Free},
        {"an emoji with its variation selector", "Bob", "\u2764\uFE0FBob", Free},
        {"a space between", "BigBen", "Big Ben", Free},
        {"a zero-width space", "Bob", "Bo\u200Bb", Refused},
        {"a right-to-left override", "Bob", "\u202EboB", Refused},
        {"a left-to-right mark", "Bob", "Bob\u200E", Refused},
        {"directional isolates", "Bob", "\u2066Bob\u2069", Refused},
        {"a soft hyphen", "Bob", "Bo\u00ADb", Refused},
        {"a word joiner", "Bob", "Bob\u2060", Refused},
        {"a byte-order mark", "Bob", "\uFEFFBob", Refused},
        {"a combining grapheme joiner", "Bob", "Bo\u034Fb", Refused},
        {"a Hangul filler", "Bob", "\u3164", Refused},
        {"a C1 control", "Bob", "Bob\u0085", Refused},
        {"a line separator", "Bob", "Bob\u2028", Refused},
        {"a tag character", "Bob", "Bob\U000E0041", Refused},
    };
    const std::string entry = "nicknames/" + other.caller.uid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taking the next name gives up the one before, and several rows in a row holding "Bob"
        // just claim it again.
        ASSERT_TRUE(service_->SetDisplayName(holder.caller, c.held).ok());
        // Both ways are tried before the outcome is looked at. In a Free row the first claim
        // already gives the player the name, and the second succeeds because it is their own.
        const ErrorCode byEntry = service_->Set(other.caller, entry, c.tried).code();
        const ErrorCode byDisplayName = service_->SetDisplayName(other.caller, c.tried).code();
        switch (c.outcome) {
            case Taken:
                EXPECT_EQ(byEntry, ErrorCode::NicknameTaken);
                EXPECT_EQ(byDisplayName, ErrorCode::NicknameTaken);
                break;
            case Free:
                EXPECT_EQ(byEntry, ErrorCode::None);
                EXPECT_EQ(byDisplayName, ErrorCode::None);
                break;
            case Refused:
                EXPECT_EQ(byEntry, ErrorCode::InvalidData);
                // The same refusal has a different code on each path: the entry is data of the
                // tree, the display name a field of the account.
                EXPECT_EQ(byDisplayName, ErrorCode::InvalidDisplayName);
                break;
        }
        // Removes the entry so the next row starts without it. The display name from a Free row
        // stays with this player, so a row placed after it must not give the holder that same
        // name.
        ASSERT_TRUE(service_->Set(other.caller, entry, nullptr).ok());
    }
    // A name is kept and shown as it was typed.
    ASSERT_TRUE(service_->SetDisplayName(other.caller, "\uFF2D\uFF49\uFF41").ok());
    ASSERT_TRUE(service_->Set(other.caller, entry, "\uFF2D\uFF49\uFF41").ok());
    EXPECT_EQ(service_->GetUser(other.caller).value().displayName, "\uFF2D\uFF49\uFF41");
    EXPECT_EQ(service_->Get(Caller::SignedOut(), entry).value(), "\uFF2D\uFF49\uFF41");
    // The folded form of the stored full-width name is "Mia", so the plain spelling is taken
    // although it appears nowhere in what players see.
    EXPECT_EQ(service_->SetDisplayName(holder.caller, "Mia").code(), ErrorCode::NicknameTaken);
}

TEST_P(CloudServiceTest, TwoRegistrationsRacingForOneNicknameHaveOneWinner) {
    Player alice = Register("race1@example.com", "");
    Player bob = Register("race2@example.com", "");
    for (int round = 0; round < 8; ++round) {
        // A new name each round, so the winner of an earlier round has no claim to it and both
        // start level.
        const std::string name = "Racer" + std::to_string(round);
        ErrorCode codes[2];
        // Holds both threads until the other has arrived, so that their claims overlap as closely
        // as possible.
        std::barrier start(2);
        auto claim = [&](int i, const Player& p) {
            start.arrive_and_wait();
            // Both paths to a name race: the display name and the "nicknames" entry.
            codes[i] = round % 2 ? service_->SetDisplayName(p.caller, name).code()
                                 : service_->Set(p.caller, "nicknames/" + p.caller.uid, name).code();
        };
        std::thread t1(claim, 0, std::cref(alice));
        std::thread t2(claim, 1, std::cref(bob));
        t1.join();
        t2.join();
        const int winners = (codes[0] == ErrorCode::None) + (codes[1] == ErrorCode::None);
        EXPECT_EQ(winners, 1) << name;
        // Together with the count this says how the loser lost: by being told the name is taken,
        // not by an error of the store from two writes colliding.
        EXPECT_TRUE(codes[0] == ErrorCode::NicknameTaken || codes[1] == ErrorCode::NicknameTaken) << name;
    }
}

TEST_P(CloudServiceTest, RankingEntriesBelongToTheDisplayName) {
    Player alice = Register("rank@example.com", "Ranker");
    EXPECT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Ranker", 10).ok());
    EXPECT_EQ(service_->Set(alice.caller, "scoreboards/jump/Other", 10).code(), ErrorCode::PermissionDenied);
    Player nameless = Register("nameless@example.com", "");
    // With no name the path ends in a slash, an empty segment, so it is refused as malformed
    // before anyone's empty name could be matched with it.
    EXPECT_EQ(service_->Set(nameless.caller, "scoreboards/jump/", 10).code(), ErrorCode::BadRequest);
    EXPECT_EQ(service_->Set(nameless.caller, "scoreboards/jump/Ranker", 10).code(), ErrorCode::PermissionDenied);
}

// A nickname's ranking entries stay with the player who made them: whoever claims the name
// next, by display name or by nickname entry, starts without them.
TEST_P(CloudServiceTest, ANicknameTakenOverBringsNoRankingEntriesWithIt) {
    // Alice makes entries and gives up her name, Bob takes it over, and Carol stands by to show
    // that clearing Alice's entries leaves other players' alone.
    Player alice = Register("first-owner@example.com", "Shelly");
    Player bob = Register("next-owner@example.com", "Bob");
    Player carol = Register("bystander@example.com", "Carol");
    ASSERT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Shelly", 90).ok());
    // A second board, so that clearing just one of them would be noticed.
    ASSERT_TRUE(service_->Set(alice.caller, "scoreboards/dinghy/Shelly", 5).ok());
    ASSERT_TRUE(service_->Set(carol.caller, "scoreboards/jump/Carol", 40).ok());
    // Claiming one's own name again, both ways, keeps one's entries.
    ASSERT_TRUE(service_->SetDisplayName(alice.caller, "Shelly").ok());
    ASSERT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, "Shelly").ok());
    EXPECT_EQ(service_->Get(Caller::SignedOut(), "scoreboards/jump/Shelly").value(), 90);

    // Alice moves on to another name under both, which frees "Shelly", and Bob takes it.
    ASSERT_TRUE(service_->SetDisplayName(alice.caller, "Snappy").ok());
    ASSERT_TRUE(service_->Set(alice.caller, "nicknames/" + alice.caller.uid, "Snappy").ok());
    // The old caller still says "Shelly". Authenticating again gives one named "Snappy", which the
    // next write needs.
    alice.caller = service_->Authenticate(alice.token).value();
    ASSERT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Snappy", 70).ok());
    ASSERT_TRUE(service_->SetDisplayName(bob.caller, "Shelly").ok());
    bob.caller = service_->Authenticate(bob.token).value();
    EXPECT_TRUE(service_->Get(bob.caller, "scoreboards/jump/Shelly").value().is_null());
    EXPECT_TRUE(service_->Get(bob.caller, "scoreboards/dinghy/Shelly").value().is_null());
    const auto board = service_->LastChildrenByValue(Caller::SignedOut(), "scoreboards/jump", 10);
    ASSERT_TRUE(board.ok());
    std::vector<std::string> keys;
    for (const auto& [key, value] : board.value()) keys.push_back(key);
    // Alice's entry under her new name and Carol's are left, in rising order: 40, then 70.
    EXPECT_EQ(keys, (std::vector<std::string>{"Carol", "Snappy"})) << "the others' entries stay";
    // Also a test of the clearing: had Alice's 90 remained, a 10 would be refused as lower than
    // the entry held.
    ASSERT_TRUE(service_->Set(bob.caller, "scoreboards/jump/Shelly", 10).ok());
    EXPECT_EQ(service_->Get(bob.caller, "scoreboards/jump/Shelly").value(), 10);

    // An entry under a name nobody holds goes to nobody who claims it later, by the entry path too.
    OperatorSet("scoreboards/jump/Ghost", 500);
    Player dan = Register("dan@example.com", "");
    ASSERT_TRUE(service_->Set(dan.caller, "nicknames/" + dan.caller.uid, "Ghost").ok());
    EXPECT_TRUE(OperatorGet("scoreboards/jump/Ghost").is_null());
    EXPECT_EQ(OperatorGet("scoreboards/jump/Carol"), 40);
}

// Claims made before names were compared folded hold the name as typed. Its holder claiming it
// again keeps their entries, and the claim is kept in the folded form from then on.
TEST_P(CloudServiceTest, ANameClaimedAsTypedByAnOlderServerKeepsItsEntries) {
    Player old = Register("older@example.com", "");
    const std::string wide = "\uFF22\uFF4F\uFF42";  // "Bob" in full-width letters
    {
        // Writes the rows by hand because the service itself would fold the name on claiming it.
        // The claim and the account both need the name as typed, and the block ends the
        // transaction before the service is used again.
        auto tx = service_->GetStore().Begin(cloud::TxMode::Write);
        tx->Exec("INSERT INTO nickname_claims(nickname, uid) VALUES(?, ?)", {wide, old.caller.uid});
        tx->Exec("UPDATE accounts SET display_name = ? WHERE uid = ?", {wide, old.caller.uid});
        tx->Commit();
    }
    // The name was put in behind the service's back, so the caller is made anew to carry it.
    // Without that the score below would be written by a nameless player.
    old.caller = service_->Authenticate(old.token).value();
    ASSERT_TRUE(service_->Set(old.caller, "scoreboards/jump/" + wide, 33).ok());
    ASSERT_TRUE(service_->SetDisplayName(old.caller, wide).ok());
    // A claim by a new holder clears the entries under the name. Here the folded "Bob" must be
    // recognised as the same player's older claim, so the 33 stays.
    EXPECT_EQ(OperatorGet("scoreboards/jump/" + wide), 33);
    Player next = Register("newer@example.com", "");
    // Refused because the claim now stands under "Bob". Left in its wide form alone, it would not
    // match what this player typed.
    EXPECT_EQ(service_->SetDisplayName(next.caller, "Bob").code(), ErrorCode::NicknameTaken);
}

TEST_P(CloudServiceTest, ABestScoreNeverGoesDown) {
    Player ranker = Register("best@example.com", "Best");
    // Each step builds on the entry the one before left, so the order matters.
    const struct {
        double write;
        ErrorCode code;
        double held;  // the entry afterwards
    } steps[] = {
        {10, ErrorCode::None, 10},      // the first entry
        {2, ErrorCode::Conflict, 10},   // a worse run, sent late from a line of unsent writes
        {10, ErrorCode::None, 10},      // the same score again, as a retry after a lost answer is
        {10.5, ErrorCode::None, 10.5},  // a better one
        {0, ErrorCode::Conflict, 10.5},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.write);
        EXPECT_EQ(service_->Set(ranker.caller, "scoreboards/jump/Best", step.write).code(), step.code);
        // Checked after refused steps too: a Conflict must leave the held score as it was.
        EXPECT_EQ(OperatorGet("scoreboards/jump/Best"), step.held);
    }
    // The player may still take the entry down.
    EXPECT_TRUE(service_->Set(ranker.caller, "scoreboards/jump/Best", nullptr).ok());
    // A score of 1 is accepted after 10.5 was taken down, since the comparison is with the entry
    // now there, not with the best there ever was.
    EXPECT_TRUE(service_->Set(ranker.caller, "scoreboards/jump/Best", 1).ok());
}

TEST_P(CloudServiceTest, AWriteBasedOnAnOlderRevisionOfTheRecordIsRefused) {
    Player alice = Register("rev@example.com", "Rev");
    const std::string record = "users/" + alice.caller.uid + "/userData";
    // The record's revision as this player reads it. The optional it returns is empty for paths
    // that belong to no user's record.
    const auto revisionOf = [&](const std::string& path) { return service_->GetVersioned(alice.caller, path).value().revision; };
    // Writes only if the record is still at the given revision, and gives back the new one.
    // Without a base there is no condition.
    const auto write = [&](const std::string& path, const json& value, std::optional<std::int64_t> base) {
        return service_->SetIfRevision(alice.caller, path, value, base);
    };
    EXPECT_EQ(revisionOf(record), 0) << "never written";
    // Device A and device B both start from the empty record.
    auto a = write(record, json{{"money", 100}, {"lvl", 1}}, 0);
    ASSERT_TRUE(a.ok()) << a.error().message;
    EXPECT_EQ(a.value(), 1);
    EXPECT_EQ(write(record, json{{"money", 5}, {"lvl", 1}}, 0).code(), ErrorCode::Conflict) << "B's write is based on nothing";
    EXPECT_EQ(OperatorGet(record + "/money"), 100);
    // A field write moves its record on too, and a read inside the record tells the record's revision.
    auto field = write(record + "/money", 350, 1);
    ASSERT_TRUE(field.ok());
    EXPECT_EQ(field.value(), 2);
    EXPECT_EQ(revisionOf(record + "/money"), 2);
    // Base 1 was right until the field write made it 2. The field and the record share one count,
    // so a writer of the whole record notices a change to a single field.
    EXPECT_EQ(write(record, json{{"money", 100}, {"lvl", 1}}, 1).code(), ErrorCode::Conflict);
    EXPECT_EQ(OperatorGet(record + "/money"), 350) << "the stale record must not roll the balance back";
    // Records of one user are apart: the rooms have revisions of their own.
    EXPECT_EQ(revisionOf("users/" + alice.caller.uid + "/roomSetting/colors"), 0);
    // This record goes from 0 to 1 on its own count, while userData stays at 2.
    EXPECT_TRUE(write("users/" + alice.caller.uid + "/inventory/wear", "0|4", 0).ok());
    EXPECT_EQ(revisionOf(record), 2);
    // An unconditional write still moves the record on; a write of the user's whole subtree
    // moves every record under it.
    EXPECT_EQ(service_->SetIfRevision(alice.caller, record, json{{"money", 1}}, std::nullopt).value(), 3);
    ASSERT_TRUE(service_->Set(alice.caller, "users/" + alice.caller.uid, json{{"userData", {{"money", 2}}}}).ok());
    EXPECT_EQ(revisionOf(record), 4);
    // The inventory was not in the value written at the parent, so it was removed, and that counts
    // as a change: 1 becomes 2. A device still holding the old one will be refused.
    EXPECT_EQ(revisionOf("users/" + alice.caller.uid + "/inventory/wear"), 2);
    // A revision means nothing outside a user's record.
    EXPECT_EQ(write("scoreboards/jump/Rev", 5, 0).code(), ErrorCode::BadRequest);
    // The user's whole subtree has several records with counts of their own, so no single base can
    // stand for it. A negative base is refused as malformed, not treated as out of date.
    EXPECT_EQ(write("users/" + alice.caller.uid, json::object(), 0).code(), ErrorCode::BadRequest);
    EXPECT_EQ(write(record, json{{"money", 1}}, -1).code(), ErrorCode::BadRequest);
    // No revision is different from revision 0, which would say that a record could be here and
    // has not been written.
    EXPECT_FALSE(service_->GetVersioned(alice.caller, "scoreboards/jump").value().revision.has_value());
}

TEST_P(CloudServiceTest, ARecordWrittenBeforeRevisionsWereKeptIsNotRevisionZero) {
    Player alice = Register("old@example.com", "Old");
    const std::string record = "users/" + alice.caller.uid + "/userData";
    OperatorSet(record, json{{"money", 350}});
    // As a database from before revisions holds it: the record, and no revision.
    {
        auto tx = service_->GetStore().Begin(cloud::TxMode::Write, "users/" + alice.caller.uid);
        // Clears the whole table, which does no harm to other tests since the store is this test's
        // own.
        tx->Exec("DELETE FROM revisions");
        tx->Commit();
    }
    // An existing record without a stored count reads as 1. As 0 it would look unwritten, and a
    // device starting with nothing could write 100 over the 350.
    EXPECT_EQ(service_->GetVersioned(alice.caller, record).value().revision, 1);
    EXPECT_EQ(service_->SetIfRevision(alice.caller, record, json{{"money", 100}}, 0).code(), ErrorCode::Conflict)
        << "a device that never saw the record must not replace it";
    auto based = service_->SetIfRevision(alice.caller, record, json{{"money", 400}}, 1);
    ASSERT_TRUE(based.ok());
    // From here the count goes on as for any other record.
    EXPECT_EQ(based.value(), 2);
}

TEST_P(CloudServiceTest, FiveFailedSignInsPauseTheAccount) {
    ASSERT_TRUE(service_->SignUp("locked@example.com", "right-pass").ok());
    ASSERT_TRUE(service_->SignUp("other@example.com", "right-pass").ok());
    // The failures fall at minutes 0 to 4, well inside one window of fifteen minutes. The fifth is
    // still answered as a wrong password, and the refusal begins with the sixth attempt.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(service_->SignIn("locked@example.com", "wrong-pass").code(), ErrorCode::WrongPassword) << i;
        clock_.Advance(kMinute);
    }
    // Paused: even the right password is refused, with a code of its own.
    EXPECT_EQ(service_->SignIn("locked@example.com", "right-pass").code(), ErrorCode::TooManyAttempts);
    EXPECT_EQ(service_->SignIn("locked@example.com", "wrong-pass").code(), ErrorCode::TooManyAttempts);
    // Other accounts are not touched.
    EXPECT_TRUE(service_->SignIn("other@example.com", "right-pass").ok());
    // Moves the clock from minute 5 to minute 21, more than fifteen minutes after the last counted
    // failure at minute 4.
    clock_.Advance(16 * kMinute);
    EXPECT_TRUE(service_->SignIn("locked@example.com", "right-pass").ok());
}

TEST_P(CloudServiceTest, FailuresSpreadOverMoreThanFifteenMinutesDoNotPause) {
    ASSERT_TRUE(service_->SignUp("slow@example.com", "right-pass").ok());
    // Failures fall at minutes 0, 4, 8, 12, 16 and so on. Any fifteen minutes hold four of them at
    // most, so eight in all never reach the limit of five.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(service_->SignIn("slow@example.com", "wrong-pass").code(), ErrorCode::WrongPassword) << i;
        clock_.Advance(4 * kMinute);  // never 5 inside one 15-minute window
    }
    EXPECT_TRUE(service_->SignIn("slow@example.com", "right-pass").ok());
}

// Twenty guesses at once: each sign-in counts its attempt before its password is checked, so
// no more than the limit are checked, however the sign-ins interleave.
TEST_P(CloudServiceTest, ConcurrentWrongSignInsCheckNoMoreThanTheLimit) {
    ASSERT_TRUE(service_->SignUp("rush@example.com", "right-pass").ok());
    constexpr int kGuesses = 20;
    // Starts the count at zero, so what is read after the joins comes from the guesses alone.
    passwordChecks_ = 0;
    // Sized before the threads start. Each thread writes its own element, so no lock is needed and
    // nothing is moved while they run.
    std::vector<ErrorCode> codes(kGuesses);
    // Releases all twenty together. If attempts were counted after the check, many could pass the
    // limit before the first failure was recorded.
    std::barrier start(kGuesses);
    std::vector<std::thread> threads;
    for (int i = 0; i < kGuesses; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            codes[i] = service_->SignIn("rush@example.com", "guess-" + std::to_string(i)).code();
        });
    for (std::thread& t : threads) t.join();
    // Exactly five, not just at most five: attempts within the limit must still be answered, and
    // the other fifteen are turned away without a check.
    EXPECT_EQ(passwordChecks_.load(), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ErrorCode::WrongPassword), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ErrorCode::TooManyAttempts), kGuesses - 5);
    passwordChecks_ = 0;
    EXPECT_EQ(service_->SignIn("rush@example.com", "right-pass").code(), ErrorCode::TooManyAttempts);
    // While the pause lasts even the right password is not compared, so the answer gives no hint
    // that it was right.
    EXPECT_EQ(passwordChecks_.load(), 0);
    // The pause ends as before, and a right password then clears the count.
    clock_.Advance(16 * kMinute);
    EXPECT_EQ(service_->SignIn("rush@example.com", "wrong-pass").code(), ErrorCode::WrongPassword);
    EXPECT_TRUE(service_->SignIn("rush@example.com", "right-pass").ok());
    // Four more failures would make five with the one before the successful sign-in. That the
    // right password still works afterwards shows that the success cleared the count.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(service_->SignIn("rush@example.com", "wrong-pass").code(), ErrorCode::WrongPassword);
    EXPECT_TRUE(service_->SignIn("rush@example.com", "right-pass").ok());
}

TEST_P(CloudServiceTest, SessionsExpireAndEndAtSignOut) {
    Player alice = Register("session@example.com", "Sess");
    auto again = service_->Authenticate(alice.token);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().uid, alice.caller.uid);
    EXPECT_EQ(again.value().displayName, "Sess");

    // One minute past the lifetime of 60 minutes that the fixture sets.
    clock_.Advance(61 * kMinute);
    EXPECT_EQ(service_->Authenticate(alice.token).code(), ErrorCode::Unauthenticated);

    // The account outlives its sessions: signing in again gives a new token, which is then ended
    // by signing out instead of by time.
    auto fresh = service_->SignIn("session@example.com", "turtle-pass");
    ASSERT_TRUE(fresh.ok());
    ASSERT_TRUE(service_->Authenticate(fresh.value().token).ok());
    ASSERT_TRUE(service_->SignOut(fresh.value().token).ok());
    EXPECT_EQ(service_->Authenticate(fresh.value().token).code(), ErrorCode::Unauthenticated);
    // One token has the wrong form and the other the right length but no session. Both get the
    // same answer.
    EXPECT_EQ(service_->Authenticate("not-a-token").code(), ErrorCode::Unauthenticated);
    EXPECT_EQ(service_->Authenticate(std::string(64, 'a')).code(), ErrorCode::Unauthenticated);
    // No token at all is not an error. It stands for a signed-out caller, who may still read the
    // public paths.
    EXPECT_EQ(service_->Authenticate("").value().kind, Caller::Kind::SignedOut);
}

TEST_P(CloudServiceTest, SecondInstanceOnTheSameDatabaseSeesEverything) {
    Player alice = Register("shared@example.com", "Shared");
    ASSERT_TRUE(service_->Set(alice.caller, "scoreboards/jump/Shared", 42).ok());
    // Shares the manual clock, so both services agree on when the session expires. The password
    // check is left at its default, since nothing is counted here.
    cloud::ServiceOptions options;
    options.nowMs = clock_.Fn();
    // A service with a store handle of its own over the same database. It can know the token, the
    // name and the score only from there, so a session may be carried on by another instance.
    CloudService second(scratch_->Open(), options);
    auto caller = second.Authenticate(alice.token);
    ASSERT_TRUE(caller.ok());
    EXPECT_EQ(caller.value().displayName, "Shared");
    EXPECT_EQ(second.Get(caller.value(), "scoreboards/jump/Shared").value(), 42);
    EXPECT_EQ(second.SignIn("shared@example.com", "nope-nope").code(), ErrorCode::WrongPassword);
}

TEST_P(CloudServiceTest, NoPasswordOrTokenReachesTheLog) {
    std::vector<std::string> lines;
    // Collects the log lines instead of letting them go to the usual place.
    cloud::SetLogSink([&lines](cloud::LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto session = service_->SignUp("quiet@example.com", "hunter2-secret");
    ASSERT_TRUE(session.ok());
    // Five wrong passwords start the pause, so that the refused right password and the message
    // about the pause are among the lines searched.
    for (int i = 0; i < 5; ++i) service_->SignIn("quiet@example.com", "wrong-secret-1");
    EXPECT_EQ(service_->SignIn("quiet@example.com", "hunter2-secret").code(), ErrorCode::TooManyAttempts);
    service_->Authenticate(session.value().token);
    service_->SignOut(session.value().token);
    // The sink refers to the local lines, so it is taken off before they are read and before they
    // go out of scope.
    cloud::SetLogSink({});
    // With no lines the search below would pass without having looked at anything.
    ASSERT_FALSE(lines.empty()) << "the new account and the pause are logged";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("hunter2-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-secret-1"), std::string::npos) << line;
        // The token is searched for as well, after it has been used both to authenticate and to
        // sign out.
        EXPECT_EQ(line.find(session.value().token), std::string::npos) << line;
    }
}

}  // namespace
