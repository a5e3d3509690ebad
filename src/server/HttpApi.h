#pragma once

#include "cloud/CloudService.h"

#include <cstddef>

namespace httplib {
class Server;
}

namespace cloudserver {

// Largest request body accepted; a whole user record is well under a kilobyte.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// Binds the cloud's routes (see docs/cloud-protocol.md) to `server`. Each request stands alone:
// the caller is found from its bearer token in the database, never from memory, so any number
// of servers can share one database. Malformed requests get a 4xx with a JSON error body.
void InstallRoutes(httplib::Server& server, cloud::CloudService& service);

}  // namespace cloudserver
