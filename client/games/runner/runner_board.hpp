#pragma once

#include <cstdint>
#include <iosfwd>

namespace Velmora::Runner {

// Prints the first ten segments a seed deals at scene load, one line each:
//   "<n> <pattern>" followed by " x<m>" for each multiplier bonus, in segment order.
// Returns 0, or 1 when the runner content cannot be loaded (the reason on the log).
int PrintTrack(std::int32_t seed, std::ostream& out);

}  // namespace Velmora::Runner
