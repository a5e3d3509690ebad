/*
 * Decides who may read or write which part of the tree, and whether a written value has the right
 * form. CheckRead and CheckWrite pick a branch by the kind of caller and then by the first part of
 * the path, and end in a refusal for a part they do not know. Writes under "users" are also
 * compared with a fixed Shape, walked first along the path and then down the value. Nothing here
 * touches the store: what needs stored data, such as a free nickname or a best score, is passed on
 * as a WriteRule.
 */
#include "cloud/AccessRules.h"

#include "cloud/NameFolding.h"

#include <cmath>
#include <map>

namespace cloud {
namespace {

using nlohmann::json;

Error Denied(const Path& path, const char* why) {
    return Error{ErrorCode::PermissionDenied, "permission denied at '" + JoinPath(path) + "': " + why};
}

Error Invalid(const Path& path, const std::string& why) {
    return Error{ErrorCode::InvalidData, "invalid value at '" + JoinPath(path) + "': " + why};
}

// The shape of a user's records. Numbers where the game keeps numbers, texts where it keeps
// text; anything else under a user is refused, so the tree only ever holds what the game reads.
struct Shape {
    enum class Type { Object, Number, Text } type;
    std::size_t maxLength = 0;  // for texts, in bytes
    std::map<std::string, Shape> fields;
};

// Built once, at the first call, and constant from then on, so pointers into it stay good. A field
// the game starts to save must be added here, or its writes are refused with "no such field".
const Shape& UserShape() {
    static const Shape shape{Shape::Type::Object, 0, {
        {"userData", {Shape::Type::Object, 0, {
            {"money", {Shape::Type::Number, 0, {}}},
            {"lvl", {Shape::Type::Number, 0, {}}},
            {"experience", {Shape::Type::Number, 0, {}}},
            {"nickname", {Shape::Type::Text, 128, {}}},
        }}},
        {"roomSetting", {Shape::Type::Object, 0, {
            {"colors", {Shape::Type::Object, 0, {
                {"roomColors", {Shape::Type::Text, 4096, {}}},
            }}},
        }}},
        {"inventory", {Shape::Type::Object, 0, {
            {"wear", {Shape::Type::Text, 8192, {}}},
        }}},
    }};
    return shape;
}

// Follows value and shape down together, with `at` as the trail that error messages name. A value
// may leave out fields of its shape, but may not bring others. For {"userData": {"money": "5"}}
// the trail has grown by userData and money when the text fails the number test, so the refusal
// names that exact field.
Result<Nothing> Validate(const Shape& shape, const json& v, Path& at) {
    if (v.is_null()) return Nothing{};  // null removes, always allowed where writing is
    switch (shape.type) {
        case Shape::Type::Number:
            if (!v.is_number() || !std::isfinite(v.get<double>())) return Invalid(at, "must be a number");
            return Nothing{};
        case Shape::Type::Text:
            if (!v.is_string()) return Invalid(at, "must be text");
            // size() counts bytes, so a text of 128 bytes fits a nickname, but far fewer than 128
            // characters may if they take several bytes each.
            if (v.get_ref<const std::string&>().size() > shape.maxLength) return Invalid(at, "text too long");
            return Nothing{};
        case Shape::Type::Object:
            if (!v.is_object()) return Invalid(at, "must be an object");
            for (const auto& [key, child] : v.items()) {
                auto it = shape.fields.find(key);
                // Pushed before the lookup is judged, so that a refusal names the unknown key and
                // not its parent. The matching pop is skipped on a refusal, since the walk ends
                // there.
                at.push_back(key);
                if (it == shape.fields.end()) return Invalid(at, "no such field");
                auto r = Validate(it->second, child, at);
                if (!r.ok()) return r;
                at.pop_back();
            }
            return Nothing{};
    }
    return Nothing{};
}

Result<Nothing> ValidateUserWrite(const Path& path, const json& v) {
    const Shape* shape = &UserShape();
    // Starts at 2 to step over "users" and the uid. A write to the user's whole record therefore
    // keeps the top shape, while userData/money ends at a Number; one part more, as in
    // userData/money/x, is refused because a Number has no fields.
    for (std::size_t i = 2; i < path.size(); ++i) {
        if (shape->type != Shape::Type::Object) return Invalid(path, "no such field");
        auto it = shape->fields.find(path[i]);
        if (it == shape->fields.end()) return Invalid(path, "no such field");
        shape = &it->second;
    }
    // Validate changes its trail as it goes, so it gets a copy and `path` stays constant.
    Path at = path;
    return Validate(*shape, v, at);
}

bool IsOwner(const Caller& caller, const std::string& uid) { return caller.IsUser() && caller.uid == uid; }

// Null passes because writing it removes the entry. -0.5 and infinity are refused.
bool IsScore(const json& value) {
    return value.is_null() || (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0.0);
}

}  // namespace

bool IsValidNickname(std::string_view name) {
    // A nickname serves as the last part of a ranking path, so it must be a valid key before its
    // length matters.
    if (!IsValidKey(name)) return false;
    const auto length = Utf8Length(name);
    // The length is tested for presence first, as Utf8Length can give none. It counts characters,
    // so 32 letters of two bytes each are still allowed.
    return length && *length >= 1 && *length <= 32 && !HasHiddenCharacters(name);
}

Result<Nothing> CheckRead(const Caller& caller, const Path& path) {
    if (caller.kind == Caller::Kind::Operator) return Nothing{};
    if (path.empty()) return Denied(path, "the root is not readable");
    const std::string& top = path[0];
    if (top == "version" || top == "nicknames") return Nothing{};
    if (top == "scoreboards") {
        // A path of two parts reads a whole board and a longer one a part of it. This holds for
        // signed-out callers too.
        if (path.size() >= 2) return Nothing{};
        return Denied(path, "read one board at a time");
    }
    if (top == "users") {
        // The size test comes first because path[1] does not exist for a bare "users", which is
        // refused to everyone but the operator.
        if (path.size() >= 2 && IsOwner(caller, path[1])) return Nothing{};
        return Denied(path, "a user's records are readable only by that user");
    }
    return Denied(path, "no such part of the tree");
}

Result<WriteRule> CheckWrite(const Caller& caller, const Path& path, const json& value, ScoreWriter scores) {
    if (caller.kind == Caller::Kind::Operator) {
        // The operator is free of the shapes and ownership rules below, but "version" must stay a
        // single text: a path beneath it, or a number or object written to it, is refused. Null
        // removes it.
        if (!path.empty() && path[0] == "version" && (path.size() != 1 || !(value.is_string() || value.is_null())))
            return Invalid(path, "the version is one text");
        if (path.empty() && !(value.is_object() || value.is_null())) return Invalid(path, "the root is an object");
        return WriteRule{};
    }
    if (caller.kind == Caller::Kind::Verifier) {
        // Exactly three parts are one entry of one board, so the verifier can neither replace a
        // whole board nor write below an entry. It needs no display name, and this branch must
        // come before the test for a user, which it would fail.
        if (path.size() != 3 || path[0] != "scoreboards") return Denied(path, "the verifier writes ranking entries only");
        if (!IsScore(value)) return Invalid(path, "a score is a finite number, 0 or more");
        return WriteRule{false, true};
    }
    if (!caller.IsUser()) return Denied(path, "sign in to write");
    if (path.empty()) return Denied(path, "the root is not writable");
    const std::string& top = path[0];
    if (top == "nicknames") {
        if (path.size() != 2) return Denied(path, "write only your own nickname");
        if (!IsOwner(caller, path[1])) return Denied(path, "a nickname is written only by its user");
        // The string test guards get_ref, which must not be asked for a string in a value of
        // another type.
        if (!value.is_null() && !(value.is_string() && IsValidNickname(value.get_ref<const std::string&>())))
            return Invalid(path, "a nickname is a text of 1 to 32 characters, without '/' or control characters");
        // Well formed is not yet free: the first flag tells the caller to claim the name in the
        // same transaction as the write.
        return WriteRule{true};
    }
    if (top == "users") {
        if (path.size() < 2) return Denied(path, "write only your own records");
        if (!IsOwner(caller, path[1])) return Denied(path, "a user's records are written only by that user");
        auto r = ValidateUserWrite(path, value);
        if (!r.ok()) return r.error();
        return WriteRule{};
    }
    if (top == "scoreboards") {
        // Asked before the path is looked at, so where scores are proven a player gets this
        // explanation for any path under "scoreboards".
        if (scores == ScoreWriter::Verifier)
            return Denied(path, "scores are posted as runs (POST /v1/runs); only the server's verifier writes rankings");
        if (path.size() != 3) return Denied(path, "write only your own entry of one board");
        // Entries are keyed by nickname, not uid, so the display name is what proves ownership
        // here. A user without one owns no entry.
        if (caller.displayName.empty() || caller.displayName != path[2])
            return Denied(path, "a ranking entry is written only by the player of that nickname");
        if (!IsScore(value))
            return Invalid(path, "a score is a finite number, 0 or more");
        // The second flag makes the write subject to the best score already held, which this
        // function cannot see.
        return WriteRule{false, true};
    }
    if (top == "version") return Denied(path, "the version is published by the operator");
    return Denied(path, "no such part of the tree");
}

}  // namespace cloud
