#pragma once

#include "cloud/CloudService.h"
#include "cloud/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace cloudtest {

// The PostgreSQL server scripts/start-test-services.sh started ($TP_PG_URL, else the address it
// wrote to PostgresUrlFile()), or "" when there is none.
std::filesystem::path PostgresUrlFile();
std::string PostgresTestUrl();

// A fresh, empty store of the given kind ("sqlite" or "postgresql") that removes itself when the
// test ends. PostgreSQL stores get a schema of their own, so tests can run side by side.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& kind);
    ~ScratchStore();
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    bool Available() const { return available_; }
    const std::string& WhyUnavailable() const { return why_; }
    std::unique_ptr<cloud::Store> Open() const;  // another handle on the same data
    // The same data as turtle-cloud's --db takes it: the file, or a URL whose search path is
    // this store's schema.
    std::string DbArgument() const;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    void RequireOrSkip() const;

    std::string kind_;
    std::filesystem::path folder_;
    std::string url_;
    std::string schema_;
    bool available_ = false;
    std::string why_;
};

// A clock the test moves by hand.
struct ManualClock {
    std::shared_ptr<std::atomic<std::int64_t>> ms = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
    std::function<std::int64_t()> Fn() const {
        auto p = ms;
        return [p] { return p->load(); };
    }
    void Advance(std::int64_t delta) { *ms += delta; }
};

std::filesystem::path MakeTempFolder(const std::string& tag);

}  // namespace cloudtest
