#pragma once

#include <cmath>
#include <cstdint>

namespace Velmora::Server::Money {

// Amounts are kept in integer hundredths; the wire carries them as numbers.
inline int64_t ToCents(double amount) {
    return std::llround(amount * 100.0);
}
inline double FromCents(int64_t cents) {
    return static_cast<double>(cents) / 100.0;
}

}  // namespace Velmora::Server::Money
