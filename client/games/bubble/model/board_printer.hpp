#pragma once

#include <cstdint>
#include <ostream>

namespace Velmora::Bubble {

// Prints the first board a match seed deals: "layout: <name>", one line per row
// (the even rows, which sit half a cell to the right, indented by one space; cells
// are CellSymbols one space apart), and "cannon: <c1> <c2>"
// with the first two colours handed to the cannon. Returns false (with a message on
// the stream) when the content cannot be read.
bool PrintBoard(std::int32_t seed, std::ostream& out);

}  // namespace Velmora::Bubble
