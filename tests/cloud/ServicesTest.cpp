/*
 * Checks the cloud services as the game uses them: calls return tasks, and the answers come in
 * while the engine's frames run. The fixture holds one Engine, one temporary folder and services
 * built on that folder when first asked for. A test issues calls, hands a task to Pump to move the
 * frames on, and then reads Result() or Error(). Where several calls go out together, pumping the
 * last one is enough, because answers come in the order of the requests. Restart and a second
 * services object on the same folder show what outlives a run and what two running copies share.
 */
#include "Pump.h"
#include "TestStores.h"

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/CloudServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

using cloudtest::Pump;

// Polls a task from a component's update, as the game's routines do once per frame.
struct Poller : Component {
    // Assigned from outside once the component exists. The -1 in seenInFrame means "not seen yet",
    // and the test for it in OnUpdate keeps the first frame of completion, since later updates no
    // longer overwrite it.
    Task<DependencyStatus> task;
    std::int64_t seenInFrame = -1;
    void OnUpdate() override {
        if (seenInFrame < 0 && task.IsCompleted()) seenInFrame = Engine::Current().FrameCount();
    }
};

class ServicesTest : public testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    // The services go first, so they are gone before the queue is cleared and before their folder
    // is deleted. Answers still waiting in the queue are dropped here and cannot run in the next
    // test. The error_code form of remove_all keeps a failed delete from throwing.
    void TearDown() override {
        services_.reset();
        MainThreadQueue::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Built on first use, so a test that never calls this has no services on dir_. The reference
    // dies with the object: fetch it again after Restart() instead of keeping it.
    CloudServices& Services() {
        if (!services_) services_ = MakeCloudServices("", dir_);
        return *services_;
    }
    // A fresh start of the game on the same save folder.
    void Restart() {
        // The reset must come before the new object is made. With the assignment alone, the new
        // services would open the folder while the old ones were still alive.
        services_.reset();
        services_ = MakeCloudServices("", dir_);
    }
    // Creates the account and then names it, which takes two calls because creation has no
    // nickname parameter; the new account is already signed in when the second call goes out.
    // EXPECT is used since ASSERT returns without a value and so cannot stand in a function
    // returning User. The result is a copy, so it stays usable after SignOut() or Restart().
    User Register(const std::string& email, const std::string& nickname) {
        auto created = Services().Auth().CreateUserWithEmailAndPasswordAsync(email, "turtle-pass");
        EXPECT_TRUE(Pump(engine_, created));
        // Error() is asked for only on a faulted task, so a task that simply did not finish prints
        // an empty message.
        EXPECT_TRUE(created.IsCompletedSuccessfully()) << (created.IsFaulted() ? created.Error().message : "");
        auto named = Services().Auth().UpdateUserProfileAsync(nickname);
        EXPECT_TRUE(Pump(engine_, named));
        EXPECT_TRUE(named.IsCompletedSuccessfully());
        return *Services().Auth().CurrentUser();
    }

    std::filesystem::path dir_ = cloudtest::MakeTempFolder("services");
    Engine engine_;
    std::unique_ptr<CloudServices> services_;
};

TEST_F(ServicesTest, AnswersArriveAtTheStartOfALaterFrameOnTheMainThread) {
    Poller& poller = *engine_.CreateObject("poller").AddComponent<Poller>();
    engine_.Frame(0.02);
    const std::int64_t askedIn = engine_.FrameCount();
    poller.task = Services().CheckAndFixDependenciesAsync();
    EXPECT_FALSE(poller.task.IsCompleted()) << "never inside the call";
    std::int64_t continuedIn = -1;
    std::thread::id continuedOn;
    // The lambda writes to locals of the test by reference, which holds because the task is pumped
    // to its end before they go out of scope.
    poller.task.ContinueWith([&](const Task<DependencyStatus>&) {
        continuedIn = Engine::Current().FrameCount();
        continuedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(Pump(engine_, poller.task));
    EXPECT_EQ(poller.task.Result(), DependencyStatus::Available);
    // Strictly greater: an answer handed out within the frame that asked for it would give equal
    // numbers and fail.
    EXPECT_GT(continuedIn, askedIn);
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
    // The continuation ran before the updates of its frame: the poller saw the answer then too.
    EXPECT_EQ(poller.seenInFrame, continuedIn);

    // A continuation added to a completed task waits for the next frame.
    bool late = false;
    poller.task.ContinueWith([&](const Task<DependencyStatus>&) { late = true; });
    EXPECT_FALSE(late);
    engine_.Frame(0.02);
    EXPECT_TRUE(late);
}

// Walks one account through its life: registration, a database write, sign-out, refused sign-ins,
// a refused second registration, and a good sign-in that must give back the same user id.
TEST_F(ServicesTest, RegistrationSignInAndTheFormCodes) {
    const User me = Register("embedded@example.com", "Shelly");
    EXPECT_EQ(me.displayName, "Shelly");
    EXPECT_EQ(me.email, "embedded@example.com");
    EXPECT_FALSE(me.userId.empty());

    DatabaseReference root = Services().Database().RootReference();
    auto wrote = root.Child("nicknames").Child(me.userId).SetValueAsync("Shelly");
    ASSERT_TRUE(Pump(engine_, wrote));
    EXPECT_TRUE(wrote.IsCompletedSuccessfully());
    auto names = root.Child("nicknames").GetValueAsync();
    ASSERT_TRUE(Pump(engine_, names));
    ASSERT_EQ(names.Result().ChildrenCount(), 1u);
    EXPECT_EQ(names.Result().Children()[0].Value(), "Shelly");

    Services().Auth().SignOut();
    EXPECT_FALSE(Services().Auth().CurrentUser());
    struct Case {
        const char* email;
        const char* password;
        int code;
    };
    // Cases differ in one respect from a good sign-in, so the codes cannot be mixed up. "broken"
    // is an address that is present but malformed and gives InvalidEmail, while an empty one gives
    // MissingEmail; an unknown address gives UserNotFound rather than WrongPassword.
    for (const Case& c : {Case{"embedded@example.com", "wrong-pass", ServiceErrorCode::WrongPassword},
                          Case{"nobody@example.com", "turtle-pass", ServiceErrorCode::UserNotFound},
                          Case{"broken", "turtle-pass", ServiceErrorCode::InvalidEmail},
                          Case{"", "turtle-pass", ServiceErrorCode::MissingEmail},
                          Case{"embedded@example.com", "", ServiceErrorCode::MissingPassword}}) {
        auto t = Services().Auth().SignInWithEmailAndPasswordAsync(c.email, c.password);
        ASSERT_TRUE(Pump(engine_, t));
        ASSERT_TRUE(t.IsFaulted()) << c.email;
        EXPECT_EQ(t.Error().code, c.code) << c.email;
    }
    EXPECT_FALSE(Services().Auth().CurrentUser());
    auto again = Services().Auth().CreateUserWithEmailAndPasswordAsync("embedded@example.com", "turtle-pass");
    ASSERT_TRUE(Pump(engine_, again));
    EXPECT_EQ(again.Error().code, ServiceErrorCode::EmailAlreadyInUse);

    // The display name was set before the sign-out, so finding it here shows that it belongs to
    // the account and not to the ended session.
    auto in = Services().Auth().SignInWithEmailAndPasswordAsync("embedded@example.com", "turtle-pass");
    ASSERT_TRUE(Pump(engine_, in));
    ASSERT_TRUE(in.IsCompletedSuccessfully());
    EXPECT_EQ(in.Result().displayName, "Shelly");
    EXPECT_EQ(Services().Auth().CurrentUser()->userId, me.userId);
}

TEST_F(ServicesTest, TheSignedInUserIsKeptBetweenRunsUntilSignOut) {
    const User me = Register("kept@example.com", "Keeper");
    Restart();
    // ASSERT, because the next line dereferences the user and must not run without one.
    ASSERT_TRUE(Services().Auth().CurrentUser());
    EXPECT_EQ(Services().Auth().CurrentUser()->displayName, "Keeper");
    // The kept session still opens the player's own records.
    DatabaseReference mine = Services().Database().RootReference().Child("users").Child(me.userId).Child("userData");
    auto wrote = mine.SetRawJsonValueAsync(R"({"money":12.5,"lvl":3,"experience":40,"nickname":"Keeper"})");
    ASSERT_TRUE(Pump(engine_, wrote));
    EXPECT_TRUE(wrote.IsCompletedSuccessfully()) << (wrote.IsFaulted() ? wrote.Error().message : "");
    auto read = mine.GetValueAsync();
    ASSERT_TRUE(Pump(engine_, read));
    EXPECT_EQ(read.Result().Value()["lvl"], 3);
    EXPECT_EQ(read.Result().Key(), "userData");

    // No frame runs between the sign-out and the restart, so forgetting the kept session must not
    // depend on pumping.
    Services().Auth().SignOut();
    Restart();
    EXPECT_FALSE(Services().Auth().CurrentUser());
    // The cloud copy is a file of its own beside the save, not the save store.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "cloud.db"));
}

TEST_F(ServicesTest, ASessionEndedElsewhereSignsThePlayerOut) {
    const User me = Register("ended@example.com", "Ender");
    // A second copy of the game on the same folder signs out; the server forgets the token.
    auto other = MakeCloudServices("", dir_);
    other->Auth().SignOut();
    auto flush = other->CheckAndFixDependenciesAsync();  // answers come in order: the sign-out is done after this
    ASSERT_TRUE(Pump(engine_, flush));

    // The path lies under the player's own id, so the refusal is about the session and not about
    // whose record it is. The expected code is therefore Unauthenticated, not PermissionDenied,
    // and the refusal must also clear the local user.
    auto write = Services().Database().SetValueAsync("users/" + me.userId + "/inventory/wear", "0|1");
    ASSERT_TRUE(Pump(engine_, write));
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_EQ(write.Error().code, ServiceErrorCode::Unauthenticated);
    EXPECT_FALSE(Services().Auth().CurrentUser());
}

TEST_F(ServicesTest, RefusalsOfTheRulesReachTheGameAsCodes) {
    const User me = Register("rules@example.com", "Ruler");
    DatabaseReference root = Services().Database().RootReference();
    // Five writes go out before any frame runs. The first three are answered before board, so
    // pumping board and notJson completes them all and their Error() can be read. They separate
    // three kinds of refusal: a place the player may not write, a permitted place with text where
    // a number belongs, and text that is not JSON at all.
    auto version = root.Child("version").SetValueAsync("9.9");
    auto foreign = root.Child("users/someone-else/userData/money").SetValueAsync(1);
    auto shape = root.Child("users").Child(me.userId).Child("userData/money").SetValueAsync("lots");
    auto board = root.Child("scoreboards/jump/Ruler").SetValueAsync(321);
    auto notJson = root.Child("users").Child(me.userId).SetRawJsonValueAsync("{oops");
    ASSERT_TRUE(Pump(engine_, board));
    ASSERT_TRUE(Pump(engine_, notJson));
    EXPECT_EQ(version.Error().code, ServiceErrorCode::PermissionDenied);
    EXPECT_EQ(foreign.Error().code, ServiceErrorCode::PermissionDenied);
    EXPECT_EQ(shape.Error().code, ServiceErrorCode::InvalidData);
    EXPECT_TRUE(board.IsCompletedSuccessfully());
    EXPECT_EQ(notJson.Error().code, ServiceErrorCode::BadRequest);

    // One score was written to a fresh folder, so the limit of ten still yields a single child.
    // Its key is the nickname and its value the score.
    auto top = root.Child("scoreboards/jump").OrderByValue().LimitToLast(10).GetValueAsync();
    ASSERT_TRUE(Pump(engine_, top));
    ASSERT_EQ(top.Result().ChildrenCount(), 1u);
    EXPECT_EQ(top.Result().Children()[0].Key(), "Ruler");
    EXPECT_EQ(top.Result().Children()[0].Value(), 321);
}

TEST_F(ServicesTest, InjectedFailuresAndLatency) {
    FaultInjection faults;
    faults.failNext = 2;
    faults.failureCode = ServiceErrorCode::Network;
    Services().SetFaults(faults);
    // Failures are used up in request order: with failNext at 2, the first two reads fail and the
    // third goes through. That read succeeds although nothing is stored there, so a missing value
    // shows as Exists() being false and not as an error.
    auto first = Services().Database().GetValueAsync("version");
    auto second = Services().Database().GetValueAsync("version");
    auto third = Services().Database().GetValueAsync("version");
    ASSERT_TRUE(Pump(engine_, third));
    EXPECT_EQ(first.Error().code, ServiceErrorCode::Network);
    EXPECT_EQ(second.Error().code, ServiceErrorCode::Network);
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_FALSE(third.Result().Exists());

    // Assigning {} puts all fields back to their defaults, so settings from the step before do not
    // leak into this one.
    faults = {};
    faults.failureRate = 1.0;
    Services().SetFaults(faults);
    auto always = Services().CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Pump(engine_, always));
    // The dependency check reports an injected failure through its result, where the database
    // reads above report it as an error.
    EXPECT_EQ(always.Result(), DependencyStatus::Unavailable);

    faults = {};
    faults.latencySeconds = 0.4;
    Services().SetFaults(faults);
    const auto start = SteadyClock::now();
    auto slow = Services().Database().GetValueAsync("version");
    ASSERT_TRUE(Pump(engine_, slow));
    // Only the lower bound is checked, since frames and a busy machine can add to the 0.4 s.
    EXPECT_GE(SteadyClock::now() - start, std::chrono::milliseconds(400));
}

TEST_F(ServicesTest, TheDefaultServicesAreWhatMainInstalled) {
    // The default is shared by the whole process, so this holds only while no earlier test leaves
    // one installed. For the same reason it is set back to null at the end, which also comes
    // before TearDown deletes the folder above "default".
    EXPECT_EQ(DefaultCloudServices(), nullptr) << "signed out until main installs them";
    SetDefaultCloudServices(MakeCloudServices("", dir_ / "default"));
    ASSERT_NE(DefaultCloudServices(), nullptr);
    EXPECT_NE(DefaultCloudServices()->Describe().find("embedded"), std::string::npos);
    EXPECT_NE(DefaultCloudServices()->Describe().find("cloud.db"), std::string::npos);
    SetDefaultCloudServices(nullptr);
    EXPECT_EQ(DefaultCloudServices(), nullptr);
}

}  // namespace
