#pragma once

#include <string>
#include <vector>

namespace Velmora {
class GameRegistry;
}

namespace Velmora::App {

// `velmora-tool board GAME --seed S`: prints the playfield the seed deals for GAME, a
// command name of the registry. Returns the process exit code.
int RunBoardCommand(const std::vector<std::string>& arguments, const GameRegistry& games);

}  // namespace Velmora::App
