#pragma once

#include "platform/services/AuthService.h"
#include "platform/services/CloudDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Failures and slowness on purpose, for tests of the code that waits for the services.
struct FaultInjection {
    double latencySeconds = 0.0;  // every answer arrives at least this late
    int failNext = 0;             // the next N requests fail…
    double failureRate = 0.0;     // …and after them each one with this chance
    int failureCode = ServiceErrorCode::Unavailable;
    std::uint32_t seed = 1;
};

enum class DependencyStatus { Available, Unavailable };

// The account and database services of one game session, and the start-up check before their
// first use. Answers travel from a worker thread to the main thread through MainThreadQueue.
class CloudServices {
public:
    virtual ~CloudServices() = default;

    virtual AuthService& Auth() = 0;
    virtual CloudDatabase& Database() = 0;
    // Available when the store opened (embedded) or the server answered (networked).
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool AnalyticsCollectionEnabled() const = 0;
    virtual void SetFaults(const FaultInjection& faults) = 0;
    // Requests asked for whose answers are not yet on their way to the main thread (an injected
    // latency counts, as the wait it stands for). Any thread may ask; a headless run holds its
    // clock while this is above zero.
    virtual int RequestsInFlight() const = 0;
    // "embedded (…/cloud.db)" or "networked (http://…)", for the log.
    virtual std::string Describe() const = 0;
};

// An empty URL gives the embedded services: accounts, the tree and rankings in cloud.db in
// `saveDir`, beside (not inside) the save store. A URL ("http://127.0.0.1:8787") gives the
// networked client of turtle-cloud. Either way the signed-in session is kept in `saveDir`.
std::unique_ptr<CloudServices> MakeCloudServices(const std::string& cloudUrlOrEmpty, const std::filesystem::path& saveDir);

// The services of this run of the game, set once by main() after the command line is read (and
// by tests); game code reaches them here. Nothing (nullptr) until set: the game then plays
// signed out. Main thread only. Not part of StaticState's reset: the services outlive engines.
void SetDefaultCloudServices(std::unique_ptr<CloudServices> services);
CloudServices* DefaultCloudServices();

}  // namespace engine
