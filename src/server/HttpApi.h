#pragma once

#include "cloud/CloudService.h"
#include "cloud/RunProofs.h"
#include "server/Router.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <string>

namespace cloudserver {

// Largest request body accepted; a whole user record is well under a kilobyte.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// A run's proof carries its whole input: a long run of busy fingers is a few hundred kilobytes.
constexpr std::size_t kMaxProofBytes = 1024 * 1024;
constexpr std::string_view kRunsRoute = "/v1/runs";

// Binds the cloud's routes (see docs/cloud-protocol.md) to `server`. Each request stands alone:
// the caller is found from its bearer token in the database, never from memory, so any number
// of servers can share one database. Malformed requests get a 4xx with a JSON error body.
void InstallRoutes(Router& server, cloud::CloudService& service);

// POST /v1/runs and /v1/runs/status over `proofs` (see docs/cloud-protocol.md); `posted` is
// called after each proof is stored. Without proofs (no --game) the routes answer 503.
void InstallRunRoutes(Router& server, cloud::CloudService& service, cloud::RunProofs* proofs, std::function<void()> posted);

// A refusal in the routes' JSON error shape, for what the connection itself turns away (a head
// too large, a body over the limit, too many connections), with Content-Length set.
Response Refusal(unsigned status, cloud::ErrorCode code, const std::string& message);

}  // namespace cloudserver
