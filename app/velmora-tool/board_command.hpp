#pragma once

#include <string>
#include <vector>

namespace Velmora::App {

// `velmora-tool board GAME --seed S`: prints the playfield the seed deals for GAME
// (match3, solitaire, bubble or runner). Returns the process exit code.
int RunBoardCommand(const std::vector<std::string>& arguments);

}  // namespace Velmora::App
