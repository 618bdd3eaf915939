/*
 * Wraps libsodium and OpenSSL for random values, digests and password hashing, returning binary
 * results as lowercase hex. Functions that use libsodium call EnsureSodium first, except the
 * comparison. Hashing and checking passwords both hold a slot of PasswordHashLimit while they run.
 */
#include "server/support/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sodium.h>

#include <stdexcept>
#include <thread>

namespace Velmora::Server::Crypto {
namespace {

void EnsureSodium() {
    // sodium_init returns 1 when it has already run, so only a negative result is a failure. The
    // static makes the first caller's result stand for all.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string ToHex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xAF becomes "af".
        text[2 * i] = digits[data[i] >> 4];
        text[2 * i + 1] = digits[data[i] & 15];
    }
    return text;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    EnsureSodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return ToHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

uint32_t RandomBelow(uint32_t upper) {
    EnsureSodium();
    // randombytes_uniform avoids the bias a plain remainder would give.
    return upper == 0 ? 0 : randombytes_uniform(upper);
}

int64_t RandomId() {
    // RandomBelow yields 0 to 2147483645 here, so the id runs from 1 to 2147483646.
    return 1 + static_cast<int64_t>(RandomBelow(0x7FFFFFFEu));
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return ToHex(digest, sizeof digest);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &size);
    return ToHex(digest, size);
}

bool EqualInConstantTime(std::string_view a, std::string_view b) {
    // sodium_memcmp reads the same number of bytes from both sides, so unequal lengths must be
    // turned away first.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

ConcurrencyLimit& PasswordHashLimit() {
    // hardware_concurrency may return 0 when the count is unknown; ConcurrencyLimit raises that to
    // one slot.
    static ConcurrencyLimit limit(static_cast<int>(std::thread::hardware_concurrency()));
    return limit;
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    EnsureSodium();
    ConcurrencyLimit::Slot slot(PasswordHashLimit());
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.ops_limit, cost.mem_limit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return out;
}

bool VerifyPassword(std::string_view password, const std::string& stored_hash) {
    EnsureSodium();
    // HashPassword returns an empty text on failure, and such a record must match no password.
    if (stored_hash.empty()) return false;
    ConcurrencyLimit::Slot slot(PasswordHashLimit());
    // The stored text carries its own salt and cost, so hashes made with another PasswordCost
    // still verify.
    return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace Velmora::Server::Crypto
