#pragma once

#include "platform/services/ServiceErrorCode.h"
#include "platform/services/Task.h"

#include <optional>
#include <string>

namespace engine {

struct User {
    std::string userId;
    std::string displayName;  // the player's nickname; empty until set
    std::string email;
};

// E-mail and password accounts. The signed-in user is kept between runs of the game until
// SignOut. All calls are made on the main thread; answers come as Tasks (see Task.h).
class AuthService {
public:
    virtual ~AuthService() = default;

    // The signed-in user, or nothing when signed out.
    virtual std::optional<User> CurrentUser() const = 0;
    virtual Task<User> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) = 0;
    // Creates the account and signs it in.
    virtual Task<User> CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password) = 0;
    // Sets the current user's display name (also the key of its ranking entries).
    virtual Task<Nothing> UpdateUserProfileAsync(const std::string& displayName) = 0;
    virtual void SignOut() = 0;
};

}  // namespace engine
