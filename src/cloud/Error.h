#pragma once

#include <string>
#include <utility>
#include <variant>

namespace cloud {

// Every refusal carries one of these. The account codes keep the numbers the game's forms map to
// their messages (8, 11, 12, 14, 23, 37, 38); the rest are ours and all fall under the forms'
// "failed" message.
enum class ErrorCode : int {
    None = 0,
    Internal = 1,
    BadRequest = 2,
    NotFound = 3,
    PermissionDenied = 4,
    Unauthenticated = 5,
    NicknameTaken = 6,
    InvalidData = 7,
    EmailAlreadyInUse = 8,
    TooManyAttempts = 9,
    Network = 10,
    InvalidEmail = 11,
    WrongPassword = 12,
    PayloadTooLarge = 13,
    UserNotFound = 14,
    InvalidDisplayName = 15,
    Unavailable = 16,
    // The write would replace newer data: its record changed since the revision it was based on,
    // or the ranking entry holds a higher score.
    Conflict = 17,
    WeakPassword = 23,
    MissingEmail = 37,
    MissingPassword = 38,
};

const char* ErrorName(ErrorCode code);
// The HTTP status the server answers with for a refusal of this kind.
int HttpStatusFor(ErrorCode code);
// Any number, also one we never sent, maps to a code; unknown ones become Internal.
ErrorCode ErrorCodeFromInt(int value);

struct Error {
    ErrorCode code = ErrorCode::Internal;
    std::string message;
};

struct Nothing {};

// A value or the reason there is none. Small on purpose: callers test ok() and read one side.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}            // NOLINT: implicit by design
    Result(Error error) : v_(std::move(error)) {}        // NOLINT
    Result(ErrorCode code, std::string message) : v_(Error{code, std::move(message)}) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const Error& error() const { return std::get<1>(v_); }
    ErrorCode code() const { return ok() ? ErrorCode::None : error().code; }

private:
    std::variant<T, Error> v_;
};

}  // namespace cloud
