#pragma once

#include <string>
#include <vector>

#include "client/games/bubble/model/board_model.hpp"
#include "client/games/bubble/model/level_settings_so.hpp"

namespace Velmora::Bubble {

// The cells of a layout as a game places it: rows from 0, each cell of the row's
// width; a "Random Bubble" cell draws its template from availableBubbles with the
// shared generator (row-major order). Unknown template names leave the cell empty.
struct PlacedCell {
    GridPosition position;
    std::string templateName;
};
std::vector<PlacedCell> ResolveLayout(const LevelSettingsSO& level,
                                      const std::vector<std::string>& availableBubbles);

BoardModel ToBoardModel(const LevelSettingsSO& level, const std::vector<PlacedCell>& cells,
                        Engine::Vector2 spawnPoint = {});

}  // namespace Velmora::Bubble
