#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cloudserver {

// The file a request's path names inside the site's folder, as a relative path of plain names
// ("/" is "index.html"), or none when the path could reach anything else: a parent or hidden
// name, an empty name ("a//b"), a slash or backslash or control character hidden in percent
// escapes, a broken escape, an absolute or overlong path.
class SitePath {
public:
    static std::optional<std::string> FromUrlPath(std::string_view path);
    // Whether one name of a relative path may be served: not hidden (".x", "..", ".").
    static bool PlainName(std::string_view name);
};

}  // namespace cloudserver
