#pragma once

#include <string>
#include <string_view>

namespace cloud {

// Throws when libsodium cannot start (no source of randomness). Called once by CloudService's
// constructor, so that nothing later in a request can fail this way.
void InitCrypto();

// Argon2id through libsodium at its interactive limits: about a tenth of a second and 64 MiB per
// hash, which is the whole point (an offline guess costs as much as a sign-in).
std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);

// 256 random bits as 64 hex digits. Only its hash is ever stored.
std::string NewSessionToken();
std::string HashSessionToken(std::string_view token);
bool LooksLikeSessionToken(std::string_view token);

// 28 letters and digits: a user's id, also a key in the tree.
std::string NewUserId();

}  // namespace cloud
