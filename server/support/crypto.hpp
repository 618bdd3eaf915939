#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/support/concurrency_limit.hpp"

namespace Velmora::Server::Crypto {

// Hex text of `bytes` random bytes from the system's generator.
std::string RandomHex(size_t bytes);
// Uniform in [0, upper) from the system's generator.
uint32_t RandomBelow(uint32_t upper);
// Random id in 1 ... 2^31 - 1 (never 0 or -1, not sequential).
int64_t RandomId();

std::string Sha256Hex(std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Compares two texts in time that does not depend on where they differ.
bool EqualInConstantTime(std::string_view a, std::string_view b);

struct PasswordCost {
    unsigned long long ops_limit;
    size_t mem_limit;
    static PasswordCost Interactive();
    static PasswordCost Minimum();
};
// Argon2id with a salt per call; empty on failure (out of memory).
std::string HashPassword(std::string_view password, PasswordCost cost);
bool VerifyPassword(std::string_view password, const std::string& stored_hash);
// Hashes and checks above share one slot per core: each holds its whole memory cost
// while it runs, so a burst of log-ins waits here instead of multiplying that cost.
ConcurrencyLimit& PasswordHashLimit();

}  // namespace Velmora::Server::Crypto
