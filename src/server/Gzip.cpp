/*
 * Packs bytes into the gzip format with zlib, and reads an Accept-Encoding value to tell whether
 * the client takes gzip. Accepted splits the value at commas and leaves each element's parameters
 * to Quality; compressing and parsing share no state.
 */
#include "server/Gzip.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace cloudserver {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The q-value of one "coding;q=0.5" element: 1 without one, 0 for one that does not parse.
double Quality(std::string_view params) {
    while (!params.empty()) {
        const std::size_t semi = params.find(';');
        const std::string_view param = Trim(params.substr(0, semi));
        params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
        if (param.size() < 2 || !SameText(param.substr(0, 2), "q=")) continue;
        const std::string value(param.substr(2));
        char* end = nullptr;
        const double q = std::strtod(value.c_str(), &end);
        // The number must run to the end of the value and lie within 0 to 1: "0.5x" and "1.5" both
        // give 0, which refuses the coding.
        return (end && *end == '\0' && q >= 0 && q <= 1) ? q : 0;
    }
    return 1;
}

}  // namespace

std::string Gzip::Compress(std::string_view bytes) {
    z_stream z{};
    // 15 bits of window, +16 for the gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start");
    // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH
    // has room to finish; the surplus is cut off afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Comes before the check, so that zlib's memory is freed even when this throws.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: cannot compress");
    return out;
}

bool Gzip::Accepted(std::string_view acceptEncoding) {
    std::optional<double> gzip;
    std::optional<double> any;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view element = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const std::size_t semi = element.find(';');
        const std::string_view coding = Trim(element.substr(0, semi));
        const double q = semi == std::string_view::npos ? 1 : Quality(element.substr(semi + 1));
        if (SameText(coding, "gzip") || SameText(coding, "x-gzip")) gzip = q;
        else if (coding == "*") any = q;
    }
    // An entry for gzip itself outweighs "*" in either order: "gzip;q=0, *" is a no, "*;q=0.5"
    // alone a yes. With neither present, as in "br" or an empty value, the answer is no.
    if (gzip) return *gzip > 0;
    return any && *any > 0;
}

}  // namespace cloudserver
