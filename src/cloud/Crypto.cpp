/*
 * Wraps libsodium for password hashes, session tokens and user ids, with every function that calls
 * the library first making sure it is initialised.
 */
#include "cloud/Crypto.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace cloud {
namespace {

void EnsureSodium() {
    static std::once_flag once;
    // If the lambda throws, call_once leaves the flag unset and the next call tries again.
    // sodium_init returns 1 when already initialised, so only negative values are failures.
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    });
}

std::string Hex(const unsigned char* data, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

}  // namespace

void InitCrypto() { EnsureSodium(); }

std::string HashPassword(std::string_view password) {
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The text carries its own salt and cost settings, so VerifyPassword needs nothing else.
    return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    EnsureSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewSessionToken() {
    EnsureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string HashSessionToken(std::string_view token) {
    EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    // Uses no key or salt, so a token always gives the same digest and its session can be found by
    // equality.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

bool LooksLikeSessionToken(std::string_view token) {
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewUserId() {
    EnsureSodium();
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(28, 'x');
    // sizeof counts the closing NUL, so 63 - 1 = 62 characters are drawn from, without the bias of
    // a plain modulo.
    for (char& c : id) c = kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return id;
}

}  // namespace cloud
