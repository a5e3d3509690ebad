/*
 * Turns the error codes of the cloud library into a printable name and an HTTP status, and a bare
 * number back into a code. The three functions are independent and keep no state, and each has an
 * answer for a number outside the enum. A new code needs a look at all three switches, since their
 * fallbacks differ.
 */
#include "cloud/Error.h"

namespace cloud {

const char* ErrorName(ErrorCode code) {
    switch (code) {
        case ErrorCode::None: return "None";
        case ErrorCode::Internal: return "Internal";
        case ErrorCode::BadRequest: return "BadRequest";
        case ErrorCode::NotFound: return "NotFound";
        case ErrorCode::PermissionDenied: return "PermissionDenied";
        case ErrorCode::Unauthenticated: return "Unauthenticated";
        case ErrorCode::NicknameTaken: return "NicknameTaken";
        case ErrorCode::InvalidData: return "InvalidData";
        case ErrorCode::EmailAlreadyInUse: return "EmailAlreadyInUse";
        case ErrorCode::TooManyAttempts: return "TooManyAttempts";
        case ErrorCode::Network: return "Network";
        case ErrorCode::InvalidEmail: return "InvalidEmail";
        case ErrorCode::WrongPassword: return "WrongPassword";
        case ErrorCode::PayloadTooLarge: return "PayloadTooLarge";
        case ErrorCode::UserNotFound: return "UserNotFound";
        case ErrorCode::InvalidDisplayName: return "InvalidDisplayName";
        case ErrorCode::Unavailable: return "Unavailable";
        case ErrorCode::Conflict: return "Conflict";
        case ErrorCode::WeakPassword: return "WeakPassword";
        case ErrorCode::MissingEmail: return "MissingEmail";
        case ErrorCode::MissingPassword: return "MissingPassword";
    }
    return "Unknown";
}

// Several codes share a status, so the code cannot be recovered from it: 409 alone may mean a
// taken e-mail, a taken nickname or a conflicting write.
int HttpStatusFor(ErrorCode code) {
    switch (code) {
        case ErrorCode::None: return 200;
        case ErrorCode::Unauthenticated: return 401;
        case ErrorCode::PermissionDenied: return 403;
        case ErrorCode::NotFound: return 404;
        case ErrorCode::EmailAlreadyInUse:
        case ErrorCode::NicknameTaken:
        case ErrorCode::Conflict: return 409;
        case ErrorCode::PayloadTooLarge: return 413;
        case ErrorCode::TooManyAttempts: return 429;
        case ErrorCode::Internal:
        case ErrorCode::Network: return 500;
        case ErrorCode::Unavailable: return 503;
        // The refusals about what the caller typed end here, WrongPassword and UserNotFound
        // included; 401 is kept for Unauthenticated.
        default: return 400;
    }
}

ErrorCode ErrorCodeFromInt(int value) {
    switch (value) {
        // These must stay the numbers of the enum, gaps included: 23 gives WeakPassword, while 18
        // gives Internal. A code added to the enum but not here would arrive as Internal.
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
        case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 23: case 37: case 38:
            return static_cast<ErrorCode>(value);
        default: return ErrorCode::Internal;
    }
}

}  // namespace cloud
