/*
 * Turns account and database calls into jobs for a worker thread and hands the answers back
 * through tasks. The auth and database classes are thin fronts on ClientServices: they copy their
 * arguments and the current token into a closure for Submit, which adds faults and latency, runs
 * the backend call and delivers the result on the main thread. The signed-in user and token sit in
 * one SessionState, mirrored to a file; closures hold it weakly, so an answer may arrive after the
 * services are gone. MakeCloudServices picks the backend, and one process-wide slot holds the
 * instance in use.
 */
#include "platform/services/CallWorker.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/CloudServices.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/PersistentFiles.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <random>

namespace engine {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// ToServiceError casts a cloud code straight to an int, so the numbers on both sides have to
// agree; renumbering one of these stops the build instead of turning a wrong password into some
// other error.
static_assert(ServiceErrorCode::EmailAlreadyInUse == static_cast<int>(cloud::ErrorCode::EmailAlreadyInUse));
static_assert(ServiceErrorCode::WrongPassword == static_cast<int>(cloud::ErrorCode::WrongPassword));
static_assert(ServiceErrorCode::MissingPassword == static_cast<int>(cloud::ErrorCode::MissingPassword));
static_assert(ServiceErrorCode::TooManyAttempts == static_cast<int>(cloud::ErrorCode::TooManyAttempts));
static_assert(ServiceErrorCode::Unauthenticated == static_cast<int>(cloud::ErrorCode::Unauthenticated));

// Main-thread state shared with the answers in flight, which may arrive after the services
// themselves are gone.
struct SessionState {
    std::filesystem::path file;
    std::string identity;
    std::optional<User> user;
    std::string token;

    // Leaves the player signed out when the file is missing, is no JSON object, was written for
    // another backend or holds no token. The parse runs with exceptions off and yields a discarded
    // value for broken text, which is_object() rejects.
    void Load() {
        std::ifstream in(file);
        if (!in) return;
        json j = json::parse(in, nullptr, false);
        if (!j.is_object() || j.value("backend", "") != identity || !j.contains("user")) return;
        const json& u = j["user"];
        if (!u.is_object()) return;
        token = j.value("token", "");
        if (token.empty()) return;
        user = User{u.value("uid", ""), u.value("displayName", ""), u.value("email", "")};
    }
    // The token is the one secret kept on the device, readable by this user only.
    void Save() const {
        // Needs a user, as the JSON below dereferences it; callers set or test it first. The text
        // goes to a side file that is then renamed over the real one, so a stop in the middle of
        // writing leaves the previous session file in place. The inner block closes and flushes
        // the stream before the rename.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const auto tmp = file.string() + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            if (!out) {
                LogWarning("cloud: cannot keep the session in " + file.string());
                return;
            }
            out << json{{"backend", identity}, {"token", token},
                        {"user", {{"uid", user->userId}, {"displayName", user->displayName}, {"email", user->email}}}}
                       .dump();
        }
        std::filesystem::permissions(tmp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        std::filesystem::rename(tmp, file, ec);
        PersistentFiles::Changed();
    }
    void Clear() {
        user.reset();
        token.clear();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        PersistentFiles::Changed();
    }
};

ServiceError ToServiceError(const cloud::Error& e) { return {static_cast<int>(e.code), e.message}; }

User ToUser(const cloud::UserInfo& u) { return {u.uid, u.displayName, u.email}; }

// The part after the last slash: in "users/7/score" that slash is at index 7, so the key starts at
// 8 and is "score". A path without a slash is its own key.
std::string LastKey(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class ClientServices;

class ClientAuth : public AuthService {
public:
    explicit ClientAuth(ClientServices& s) : s_(s) {}
    std::optional<User> CurrentUser() const override;
    Task<User> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) override;
    Task<User> CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password) override;
    Task<Nothing> UpdateUserProfileAsync(const std::string& displayName) override;
    void SignOut() override;

private:
    ClientServices& s_;
};

class ClientDatabase : public CloudDatabase {
public:
    explicit ClientDatabase(ClientServices& s) : s_(s) {}
    Task<DataSnapshot> GetValueAsync(const std::string& path) override;
    Task<Nothing> SetValueAsync(const std::string& path, json value) override;
    Task<std::optional<std::int64_t>> SetValueIfRevisionAsync(const std::string& path, json value,
                                                              std::optional<std::int64_t> ifRevision) override;
    Task<DataSnapshot> GetLastChildrenByValueAsync(const std::string& path, int limitToLast) override;
    Task<Nothing> PostRunAsync(json proof) override;

private:
    ClientServices& s_;
};

class ClientServices : public CloudServices {
public:
    ClientServices(std::unique_ptr<CloudBackend> backend, std::filesystem::path sessionFile, std::string description)
        : backend_(std::move(backend)), description_(std::move(description)), auth_(*this), db_(*this) {
        state_->file = std::move(sessionFile);
        // Read through backend_, because the parameter has been moved from. The identity has to be
        // in place before Load(), which compares it with the name in the file.
        state_->identity = backend_->Identity();
        state_->Load();
        rng_.seed(faults_.seed);
    }

    AuthService& Auth() override { return auth_; }
    CloudDatabase& Database() override { return db_; }
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        TaskSource<DependencyStatus> source;
        // A failed check is an answer, not an error: the task completes with Unavailable and is
        // not faulted, so callers look at the status alone.
        auto job = [source](cloud::Result<cloud::Nothing> r) mutable {
            source.SetResult(r.ok() ? DependencyStatus::Available : DependencyStatus::Unavailable);
        };
        Submit<cloud::Nothing>([](CloudBackend& b) { return b.Check(); }, std::move(job));
        return source.GetTask();
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { analytics_ = enabled; }
    bool AnalyticsCollectionEnabled() const override { return analytics_; }
    void SetFaults(const FaultInjection& faults) override {
        faults_ = faults;
        // Restarting the generator makes the same settings and the same order of requests give the
        // same failures.
        rng_.seed(faults.seed);
    }
    std::string Describe() const override { return description_; }
    int RequestsInFlight() const override { return worker_.InFlight(); }

    const std::shared_ptr<SessionState>& State() const { return state_; }

    // Sends one call to the worker. `deliver` runs on the main thread with the call's result
    // (or an injected failure), before anything else sees the answer. A refusal for an ended
    // session signs the player out first, so the game's signed-in test agrees with the server.
    template <class R, class Deliver>
    void Submit(std::function<cloud::Result<R>(CloudBackend&)> call, Deliver deliver) {
        // Drawn at the call and not on the worker, so the random sequence follows the order of
        // requests, and faults_ and rng_ stay with the calling thread.
        std::optional<cloud::Error> injected = DrawFault();
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(faults_.latencySeconds));
        CloudBackend* backend = backend_.get();
        // lock() yields null once the services are destroyed, and the session check below is then
        // skipped; the answer is still delivered.
        std::weak_ptr<SessionState> weakState = state_;
        const std::string token = state_->token;
        worker_.Submit(
            [backend, call = std::move(call), deliver = std::move(deliver), injected, weakState, token]() mutable
                -> std::function<void()> {
                // Starts out as a failure, so a call that throws still leaves an answer to
                // deliver.
                auto result = std::make_shared<cloud::Result<R>>(cloud::Error{cloud::ErrorCode::Internal, "internal error"});
                try {
                    *result = injected ? cloud::Result<R>(*injected) : call(*backend);
                } catch (const std::exception& e) {
                    // Nothing may escape the worker thread; the game sees a failed request.
                    LogError(std::string("cloud: request failed: ") + e.what());
                }
                // A copy: in the browser the job runs again once its answer is in.
                return [result, deliver, weakState, token]() mutable {
                    // Only a refusal of the current session ends it. If a call went out with token
                    // A and the player has since signed in with token B, the refusal of A leaves B
                    // alone. A call made while signed out carries an empty token and clears
                    // nothing.
                    auto st = weakState.lock();
                    if (st && !result->ok() && result->error().code == cloud::ErrorCode::Unauthenticated &&
                        !token.empty() && st->token == token) {
                        LogWarning("cloud: the session has ended; signed out");
                        st->Clear();
                    }
                    deliver(std::move(*result));
                };
            },
            due);
    }

    // Fails the task in a later frame without asking the backend.
    template <class T>
    static Task<T> FailLater(int code, std::string message) {
        // Posting the error instead of setting it at once lets the caller attach a continuation
        // first, as with a real request. The worker is not involved, so this does not count in
        // RequestsInFlight() and uses up no injected fault.
        TaskSource<T> source;
        MainThreadQueue::Post([source, code, message]() mutable { source.SetError({code, message}); });
        return source.GetTask();
    }

private:
    // Counted failures come first and use up no random number. With failNext 2 and failureRate
    // 0.25, two requests fail outright; after that a draw of 0.1 fails its request and a draw of
    // 0.6 lets it through. With both at 0 nothing is drawn.
    std::optional<cloud::Error> DrawFault() {
        bool fail = false;
        if (faults_.failNext > 0) {
            --faults_.failNext;
            fail = true;
        } else if (faults_.failureRate > 0.0) {
            fail = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < faults_.failureRate;
        }
        if (!fail) return std::nullopt;
        return cloud::Error{cloud::ErrorCodeFromInt(faults_.failureCode), "injected failure"};
    }

    std::unique_ptr<CloudBackend> backend_;  // outlives the worker that calls it
    std::string description_;
    std::shared_ptr<SessionState> state_ = std::make_shared<SessionState>();
    FaultInjection faults_;
    std::mt19937 rng_;
    bool analytics_ = false;
    ClientAuth auth_;
    ClientDatabase db_;
    // Declared last, so it is built once backend_ is set and destroyed before the other members.
    CallWorker worker_{*backend_};
};

std::optional<User> ClientAuth::CurrentUser() const { return s_.State()->user; }

// Signing in and signing up share this path, as either yields a session with a user and a token.
// The strings are copied into the job, because the caller's may be gone by the time the worker
// runs it.
Task<User> SignInOrUp(ClientServices& s, bool up, const std::string& email, const std::string& password) {
    TaskSource<User> source;
    std::weak_ptr<SessionState> weak = s.State();
    s.Submit<cloud::Session>(
        [up, email, password](CloudBackend& b) { return up ? b.SignUp(email, password) : b.SignIn(email, password); },
        [source, weak](cloud::Result<cloud::Session> r) mutable {
            if (!r.ok()) return source.SetError(ToServiceError(r.error()));
            const User user = ToUser(r.value().user);
            // The session is stored before the task completes, so a continuation finds
            // CurrentUser() set. If the services are gone, the task still succeeds but nothing is
            // kept.
            if (auto st = weak.lock()) {
                st->user = user;
                st->token = r.value().token;
                st->Save();
            }
            source.SetResult(user);
        });
    return source.GetTask();
}

Task<User> ClientAuth::SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) {
    return SignInOrUp(s_, false, email, password);
}

Task<User> ClientAuth::CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password) {
    return SignInOrUp(s_, true, email, password);
}

Task<Nothing> ClientAuth::UpdateUserProfileAsync(const std::string& displayName) {
    if (!s_.State()->user) return ClientServices::FailLater<Nothing>(ServiceErrorCode::Unauthenticated, "not signed in");
    TaskSource<Nothing> source;
    std::weak_ptr<SessionState> weak = s_.State();
    const std::string token = s_.State()->token;
    s_.Submit<cloud::UserInfo>([token, displayName](CloudBackend& b) { return b.SetDisplayName(token, displayName); },
                               [source, weak, token](cloud::Result<cloud::UserInfo> r) mutable {
                                   if (!r.ok()) return source.SetError(ToServiceError(r.error()));
                                   // The player may have signed out or changed accounts while the
                                   // request was under way; comparing tokens keeps the old
                                   // account's profile from replacing the new one. The task
                                   // succeeds either way, since the backend accepted the change.
                                   if (auto st = weak.lock(); st && st->user && st->token == token) {
                                       st->user = ToUser(r.value());
                                       st->Save();
                                   }
                                   source.SetResult({});
                               });
    return source.GetTask();
}

void ClientAuth::SignOut() {
    auto st = s_.State();
    if (!st->user) return;
    // Copied before Clear() empties it, as the request below needs it. Submit then records an
    // empty session token, so a refusal of this request cannot end a session started in the
    // meantime.
    const std::string token = st->token;
    st->Clear();
    // The server forgets the session too; nobody waits for it.
    s_.Submit<cloud::Nothing>([token](CloudBackend& b) { return b.SignOut(token); }, [](cloud::Result<cloud::Nothing>) {});
}

Task<DataSnapshot> ClientDatabase::GetValueAsync(const std::string& path) {
    TaskSource<DataSnapshot> source;
    // Empty when signed out; the request still goes out, and the backend decides whether to answer
    // it.
    const std::string token = s_.State()->token;
    s_.Submit<cloud::Versioned>([token, path](CloudBackend& b) { return b.Get(token, path); },
                                [source, path](cloud::Result<cloud::Versioned> r) mutable {
                                    if (!r.ok()) return source.SetError(ToServiceError(r.error()));
                                    DataSnapshot snapshot(LastKey(path), std::move(r.value().value));
                                    snapshot.SetRevision(r.value().revision);
                                    source.SetResult(std::move(snapshot));
                                });
    return source.GetTask();
}

Task<Nothing> ClientDatabase::SetValueAsync(const std::string& path, json value) {
    TaskSource<Nothing> source;
    // Passing no revision makes the write unconditional. The new revision is dropped here; only
    // success or the error is passed on.
    SetValueIfRevisionAsync(path, std::move(value), std::nullopt)
        .ContinueWith([source](const Task<std::optional<std::int64_t>>& t) mutable {
            if (t.IsFaulted()) return source.SetError(t.Error());
            source.SetResult({});
        });
    return source.GetTask();
}

Task<std::optional<std::int64_t>> ClientDatabase::SetValueIfRevisionAsync(const std::string& path, json value,
                                                                          std::optional<std::int64_t> ifRevision) {
    using Written = std::optional<std::int64_t>;
    TaskSource<Written> source;
    const std::string token = s_.State()->token;
    // The value is moved into the closure but not out of it again, so the same call can be
    // repeated when the job runs a second time in the browser.
    s_.Submit<Written>(
        [token, path, value = std::move(value), ifRevision](CloudBackend& b) { return b.Set(token, path, value, ifRevision); },
        [source](cloud::Result<Written> r) mutable {
            if (!r.ok()) return source.SetError(ToServiceError(r.error()));
            source.SetResult(r.value());
        });
    return source.GetTask();
}

Task<Nothing> ClientDatabase::PostRunAsync(json proof) {
    TaskSource<Nothing> source;
    const std::string token = s_.State()->token;
    s_.Submit<cloud::Nothing>([token, proof = std::move(proof)](CloudBackend& b) { return b.PostRun(token, proof); },
                              [source](cloud::Result<cloud::Nothing> r) mutable {
                                  if (!r.ok()) return source.SetError(ToServiceError(r.error()));
                                  source.SetResult({});
                              });
    return source.GetTask();
}

Task<DataSnapshot> ClientDatabase::GetLastChildrenByValueAsync(const std::string& path, int limitToLast) {
    TaskSource<DataSnapshot> source;
    const std::string token = s_.State()->token;
    s_.Submit<cloud::Children>(
        [token, path, limitToLast](CloudBackend& b) { return b.LastChildrenByValue(token, path, limitToLast); },
        [source, path](cloud::Result<cloud::Children> r) mutable {
            if (!r.ok()) return source.SetError(ToServiceError(r.error()));
            // Collected in a vector because a JSON object sorts by key: children b with 5 and a
            // with 9 keep that order here, while an object would list a first.
            std::vector<DataSnapshot> children;
            for (auto& [k, v] : r.value()) children.emplace_back(k, std::move(v));
            source.SetResult(DataSnapshot::Ordered(LastKey(path), std::move(children)));
        });
    return source.GetTask();
}

std::unique_ptr<CloudServices>& DefaultSlot() {
    static std::unique_ptr<CloudServices> slot;
    return slot;
}

}  // namespace

// Replacing the services destroys the previous ones, so pointers obtained earlier from
// DefaultCloudServices() become invalid. Passing null empties the slot.
void SetDefaultCloudServices(std::unique_ptr<CloudServices> services) { DefaultSlot() = std::move(services); }

CloudServices* DefaultCloudServices() { return DefaultSlot().get(); }

std::unique_ptr<CloudServices> MakeCloudServices(const std::string& cloudUrlOrEmpty, const std::filesystem::path& saveDir) {
    // One file name serves every backend, and the identity stored inside decides whether it is
    // used. After a switch Load() ignores the old session, and the next sign-in overwrites it.
    const auto sessionFile = saveDir / "cloud-session.json";
#ifdef __EMSCRIPTEN__
    // The page has no embedded cloud (it would need ICU and the stores): its services are the
    // server that served it, at the same origin.
    if (cloudUrlOrEmpty.empty())
        return std::make_unique<ClientServices>(MakeHttpBackend(""), sessionFile, "networked (the page's server)");
#else
    if (cloudUrlOrEmpty.empty()) {
        const auto file = saveDir / "cloud.db";
        return std::make_unique<ClientServices>(MakeEmbeddedBackend(file), sessionFile, "embedded (" + file.string() + ")");
    }
#endif
    return std::make_unique<ClientServices>(MakeHttpBackend(cloudUrlOrEmpty), sessionFile, "networked (" + cloudUrlOrEmpty + ")");
}

}  // namespace engine
