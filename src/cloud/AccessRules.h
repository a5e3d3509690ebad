#pragma once

#include "cloud/Error.h"
#include "cloud/Path.h"

#include <nlohmann/json.hpp>

#include <string>

namespace cloud {

// Who is asking. The operator (the command line on the server's machine) is the only one who
// may write "version"; nobody reaches the operator over the network.
struct Caller {
    enum class Kind { SignedOut, User, Operator, Verifier };
    Kind kind = Kind::SignedOut;
    std::string uid;
    std::string displayName;

    static Caller SignedOut() { return {}; }
    static Caller User(std::string uid, std::string displayName) {
        return {Kind::User, std::move(uid), std::move(displayName)};
    }
    static Caller Operator() { return {Kind::Operator, {}, {}}; }
    // The server's own replay of a run, the one writer of ranking entries where scores are proven.
    static Caller Verifier() { return {Kind::Verifier, {}, {}}; }
    bool IsUser() const { return kind == Kind::User; }
};

// A nickname, also a display name: 1 to 32 characters, usable as a key of the tree (it is the
// key of the player's ranking entries), with nothing invisible in it (see HasHiddenCharacters).
bool IsValidNickname(std::string_view name);

struct WriteRule {
    bool claimsNickname = false;  // "nicknames"/{uid}: the value must be free across all users
    bool keepsBest = false;       // a ranking entry: a best score, which never goes down
};

// Who may write a ranking entry. A server proves each score by replaying its run, so there only
// its verifier writes; the game's own single-device service keeps the player's direct write.
enum class ScoreWriter { Player, Verifier };

// Checked on every request, before the store is touched.
Result<Nothing> CheckRead(const Caller& caller, const Path& path);
Result<WriteRule> CheckWrite(const Caller& caller, const Path& path, const nlohmann::json& value,
                             ScoreWriter scores = ScoreWriter::Player);

}  // namespace cloud
