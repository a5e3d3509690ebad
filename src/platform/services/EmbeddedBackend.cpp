/*
 * Serves the game's cloud calls from a SQLite store opened inside the game's own process. The
 * constructor opens the store once; from then on service_ is either set or null for the object's
 * whole life, and each request tests that before it touches the service. Calls that act for a user
 * first turn the token into a caller through CallerOf and hand that caller to the service, while
 * sign-up, sign-in and sign-out go to it directly.
 */
#include "platform/services/CloudBackend.h"

#include "cloud/Log.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace engine {
namespace {

using cloud::ErrorCode;

class EmbeddedBackend : public CloudBackend {
public:
    // The sink is set before the store is opened, so lines logged during opening already reach the
    // game's log. The lambda captures nothing, so it does not depend on this object's lifetime.
    explicit EmbeddedBackend(std::filesystem::path file) : file_(std::move(file)) {
        // In the game the embedded cloud's lines belong in the game's own log.
        cloud::SetLogSink([](cloud::LogLevel level, std::string_view line) {
            LogFrom(level == cloud::LogLevel::Error     ? LogLevel::Error
                    : level == cloud::LogLevel::Warning ? LogLevel::Warning
                                                        : LogLevel::Message,
                    "cloud", line);
        });
        // A throw from either step leaves service_ null, and the constructor still completes.
        try {
            // A bare file name has no parent path, so no folder is created for it.
            if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
            service_ = std::make_unique<cloud::CloudService>(cloud::OpenSqliteStore(file_.string()));
        } catch (const std::exception& e) {
            // The game plays on signed out; the start-up check reports the services unavailable.
            LogError(fmt::format("cloud: cannot open {}: {}", file_.string(), e.what()));
        }
    }

    cloud::Result<cloud::Nothing> Check() override {
        if (!service_) return Unavailable();
        return cloud::Nothing{};
    }
    cloud::Result<cloud::Session> SignUp(const std::string& email, const std::string& password) override {
        if (!service_) return Unavailable();
        return service_->SignUp(email, password);
    }
    cloud::Result<cloud::Session> SignIn(const std::string& email, const std::string& password) override {
        if (!service_) return Unavailable();
        return service_->SignIn(email, password);
    }
    cloud::Result<cloud::UserInfo> SetDisplayName(const std::string& token, const std::string& name) override {
        // An ok caller also proves that service_ is set, since CallerOf answers Unavailable
        // otherwise; no separate null test is needed here.
        auto caller = CallerOf(token);
        if (!caller.ok()) return caller.error();
        return service_->SetDisplayName(caller.value(), name);
    }
    cloud::Result<cloud::Nothing> SignOut(const std::string& token) override {
        if (!service_) return Unavailable();
        return service_->SignOut(token);
    }
    cloud::Result<cloud::Versioned> Get(const std::string& token, const std::string& path) override {
        auto caller = CallerOf(token);
        if (!caller.ok()) return caller.error();
        return service_->GetVersioned(caller.value(), path);
    }
    cloud::Result<std::optional<std::int64_t>> Set(const std::string& token, const std::string& path, const nlohmann::json& value,
                                                   std::optional<std::int64_t> ifRevision) override {
        auto caller = CallerOf(token);
        if (!caller.ok()) return caller.error();
        return service_->SetIfRevision(caller.value(), path, value, ifRevision);
    }
    cloud::Result<cloud::Children> LastChildrenByValue(const std::string& token, const std::string& path, int limit) override {
        auto caller = CallerOf(token);
        if (!caller.ok()) return caller.error();
        return service_->LastChildrenByValue(caller.value(), path, limit);
    }
    // The path stands as it was given, so two spellings of one file give two identities.
    std::string Identity() const override { return "embedded:" + file_.string(); }

private:
    static cloud::Error Unavailable() { return {ErrorCode::Unavailable, "the cloud store could not be opened"}; }

    cloud::Result<cloud::Caller> CallerOf(const std::string& token) {
        if (!service_) return Unavailable();
        return service_->Authenticate(token);
    }

    std::filesystem::path file_;
    std::unique_ptr<cloud::CloudService> service_;
};

}  // namespace

// Returns a backend even when the store did not open; callers learn of that from Check or from
// their first request.
std::unique_ptr<CloudBackend> MakeEmbeddedBackend(const std::filesystem::path& file) {
    return std::make_unique<EmbeddedBackend>(file);
}

}  // namespace engine
