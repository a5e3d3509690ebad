#pragma once

#include "cloud/CloudService.h"
#include "server/Router.h"

#include <cstddef>
#include <string>

namespace cloudserver {

// Largest request body accepted; a whole user record is well under a kilobyte.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// Binds the cloud's routes (see docs/cloud-protocol.md) to `server`. Each request stands alone:
// the caller is found from its bearer token in the database, never from memory, so any number
// of servers can share one database. Malformed requests get a 4xx with a JSON error body.
void InstallRoutes(Router& server, cloud::CloudService& service);

// A refusal in the routes' JSON error shape, for what the connection itself turns away (a head
// too large, a body over the limit, too many connections), with Content-Length set.
Response Refusal(unsigned status, cloud::ErrorCode code, const std::string& message);

}  // namespace cloudserver
