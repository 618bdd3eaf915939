#pragma once

#include <string>
#include <vector>

#include "client/games/match3/model/cell.hpp"
#include "client/games/match3/model/gem_template.hpp"

namespace Velmora::Match3 {

// A playable cell; PlacedGem (optional) must sit in it at the start.
struct GemPlacerTile {
    Cell cell;
    const GemTemplate* PlacedGem = nullptr;
};

// A spawn point in the row above a column's top cell; ForceGeneration is produced first.
struct GemSpawnerTile {
    Cell cell;
    std::vector<const GemTemplate*> ForceGeneration;
};

// A tile grid of placers and spawners. Tiles start (register) in cell order: rows from the
// lowest y, x ascending within a row, a placer before a spawner in the same cell; tiles in
// the same cell keep their listed order.
struct BoardTemplate {
    std::string Name;
    std::vector<GemPlacerTile> Placers;
    std::vector<GemSpawnerTile> Spawners;
};

// One playable board.
struct BoardSettingsSO {
    std::string Name;
    BoardTemplate _board;
    std::vector<const GemTemplate*> _gemsAvailable;
    std::vector<const GemTemplate*> _bonusAvailable;
};

}  // namespace Velmora::Match3
