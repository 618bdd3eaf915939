#pragma once

#include <cstdint>
#include <iosfwd>

namespace Velmora::Solitaire {

// Seeds the shared generator with `seed`, deals the full deck as a match does and writes
// the result: one line per column, bottom card first, face-down cards as "##" and face-up
// ones as rank and suit ("Qh", "Td"); then the stock, the next card drawn first.
//   column 1: 7d
//   column 2: ## Qs
//   …
//   stock: 4h Kc …
void PrintDeal(std::int32_t seed, std::ostream& out);

}  // namespace Velmora::Solitaire
