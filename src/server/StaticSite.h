#pragma once

#include "server/Router.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace cloudserver {

// The built game's files served from one folder: only regular files whose real place is inside
// it and none of whose names is hidden, with their content type, gzip when the client takes it,
// an ETag with 304 for a browser that has the file already, and cache headers. Each file is read
// and compressed once, on its first request, and again only when it changes on disk (a new build
// beside a running server). Anything else is a 404 with a short text.
class StaticSite {
public:
    // Throws std::runtime_error when `folder` is not a readable folder.
    explicit StaticSite(const std::filesystem::path& folder);
    ~StaticSite();
    StaticSite(const StaticSite&) = delete;
    StaticSite& operator=(const StaticSite&) = delete;

    // The answer to a GET or HEAD of the request's path; safe from any thread.
    void Answer(const Request& req, Response& res) const;

    const std::filesystem::path& Folder() const { return root_; }

private:
    struct Identity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    struct File;
    struct Slot;

    std::shared_ptr<const File> Load(const std::string& relative) const;

    std::filesystem::path root_;  // canonical
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<Slot>> slots_;
};

// Serves `site` at every path outside those the API's routes own (InstallRoutes keeps "/v1/").
void InstallSite(Router& routes, const StaticSite& site);

}  // namespace cloudserver
