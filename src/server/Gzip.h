#pragma once

#include <string>
#include <string_view>

namespace cloudserver {

// The gzip content coding: making it, and whether a request's Accept-Encoding takes it.
class Gzip {
public:
    // The gzip stream of `bytes`, at the best compression (it is made once per file).
    static std::string Compress(std::string_view bytes);
    // "gzip" or "x-gzip", else "*", with a q-value above 0. An absent header takes nothing
    // compressed: an old client that sent none may not read it.
    static bool Accepted(std::string_view acceptEncoding);
};

}  // namespace cloudserver
