#pragma once

#include "cloud/CloudService.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the client services ask of "the cloud", one blocking call each, made on the services'
// worker thread only. Two of them: the cloud library in this process, and turtle-cloud over HTTP.
class CloudBackend {
public:
    virtual ~CloudBackend() = default;

    virtual cloud::Result<cloud::Nothing> Check() = 0;
    virtual cloud::Result<cloud::Session> SignUp(const std::string& email, const std::string& password) = 0;
    virtual cloud::Result<cloud::Session> SignIn(const std::string& email, const std::string& password) = 0;
    virtual cloud::Result<cloud::UserInfo> SetDisplayName(const std::string& token, const std::string& name) = 0;
    virtual cloud::Result<cloud::Nothing> SignOut(const std::string& token) = 0;
    virtual cloud::Result<cloud::Versioned> Get(const std::string& token, const std::string& path) = 0;
    virtual cloud::Result<std::optional<std::int64_t>> Set(const std::string& token, const std::string& path,
                                                           const nlohmann::json& value, std::optional<std::int64_t> ifRevision) = 0;
    virtual cloud::Result<cloud::Children> LastChildrenByValue(const std::string& token, const std::string& path, int limit) = 0;
    // Hands a run's proof to the server, which replays it before its score enters a ranking.
    // Only a server replays runs: the cloud in this process refuses them for good.
    virtual cloud::Result<cloud::Nothing> PostRun(const std::string& token, const nlohmann::json& proof) {
        (void)token;
        (void)proof;
        return cloud::Error{cloud::ErrorCode::NotFound, "runs are replayed by a turtle-cloud server, not the embedded cloud"};
    }

    // Names where the data lives; a kept session is only reused with the same backend.
    virtual std::string Identity() const = 0;

    // In the browser a call cannot block: it fails at once, having sent its request, and this
    // returns true; `answered` runs once the answer is in, and the same call made again then
    // returns it (see HttpTransport). The other backends answer every call where it is made.
    virtual bool AnswerLater(std::function<void()> answered) {
        (void)answered;
        return false;
    }
};

std::unique_ptr<CloudBackend> MakeEmbeddedBackend(const std::filesystem::path& file);
std::unique_ptr<CloudBackend> MakeHttpBackend(const std::string& baseUrl);

}  // namespace engine
