#pragma once

namespace engine {

// The codes a failed account or database request carries (ServiceError::code). The account
// forms show a message for 8, 11, 12, 14, 23, 37 and 38; everything else reads as a plain
// failure there.
namespace ServiceErrorCode {
constexpr int Internal = 1;
constexpr int BadRequest = 2;
constexpr int NotFound = 3;
constexpr int PermissionDenied = 4;
constexpr int Unauthenticated = 5;   // no session, or it ended: the user is signed out
constexpr int NicknameTaken = 6;
constexpr int InvalidData = 7;
constexpr int EmailAlreadyInUse = 8;
constexpr int TooManyAttempts = 9;   // sign-ins of this account paused after repeated failures
constexpr int Network = 10;          // the server could not be reached
constexpr int InvalidEmail = 11;
constexpr int WrongPassword = 12;
constexpr int PayloadTooLarge = 13;
constexpr int UserNotFound = 14;
constexpr int InvalidDisplayName = 15;
constexpr int Unavailable = 16;      // the service is not there (also the default injected failure)
constexpr int Conflict = 17;         // the cloud holds newer data than the write was based on
constexpr int WeakPassword = 23;
constexpr int MissingEmail = 37;
constexpr int MissingPassword = 38;
}  // namespace ServiceErrorCode

}  // namespace engine
