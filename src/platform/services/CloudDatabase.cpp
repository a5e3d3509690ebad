/*
 * Builds paths and snapshots on top of the virtual calls of CloudDatabase. References and queries
 * hold a database pointer and a path, so walking with Child() sends nothing; a request starts at a
 * get or set call. The database has to outlive them.
 */
#include "platform/services/CloudDatabase.h"

namespace engine {

DataSnapshot DataSnapshot::Ordered(std::string key, std::vector<DataSnapshot> children) {
    nlohmann::json value = nullptr;
    // With no children the value stays null, so Exists() is false. Otherwise b with 5, then a with
    // 9, gives an object sorted a, b, while ordered_ keeps b first.
    for (const auto& c : children) value[c.Key()] = c.Value();
    DataSnapshot s(std::move(key), std::move(value));
    s.ordered_ = std::move(children);
    s.isOrdered_ = true;
    return s;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    if (isOrdered_) return ordered_;
    std::vector<DataSnapshot> out;
    if (value_.is_object())
        for (const auto& [k, v] : value_.items()) out.emplace_back(k, v);
    return out;
}

DatabaseReference CloudDatabase::RootReference() { return DatabaseReference(*this, ""); }

Task<Nothing> CloudDatabase::PostRunAsync(nlohmann::json) {
    return Task<Nothing>::FromError({ServiceErrorCode::NotFound, "this database replays no runs"});
}

Query Query::LimitToLast(int count) const {
    Query q = *this;
    q.limit_ = count;
    return q;
}

Task<DataSnapshot> Query::GetValueAsync() const { return db_->GetLastChildrenByValueAsync(path_, limit_); }

DatabaseReference DatabaseReference::Child(std::string_view pathOrKey) const {
    // No slash at the root: "users" stays "users", and its child "7/score" becomes
    // "users/7/score".
    if (path_.empty()) return DatabaseReference(*db_, std::string(pathOrKey));
    return DatabaseReference(*db_, path_ + "/" + std::string(pathOrKey));
}

std::string DatabaseReference::Key() const {
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Task<Nothing> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
    nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    // The text "null" is valid JSON, so it passes this test and removes the value.
    if (value.is_discarded()) {
        // Still answered in a later frame, like every other request.
        TaskSource<Nothing> source;
        MainThreadQueue::Post([source]() mutable {
            source.SetError({ServiceErrorCode::BadRequest, "the value is not JSON"});
        });
        return source.GetTask();
    }
    return db_->SetValueAsync(path_, std::move(value));
}

}  // namespace engine
