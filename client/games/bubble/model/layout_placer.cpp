/*
 * Turns a level's template names into placed cells, then into a board. Random names are settled in
 * the first step, so the second draws nothing and gives the same board for the same cells.
 */
#include "client/games/bubble/model/layout_placer.hpp"

#include "engine/random/shared_random.hpp"

namespace Velmora::Bubble {

std::vector<PlacedCell> ResolveLayout(const LevelSettingsSO& level,
                                      const std::vector<std::string>& availableBubbles) {
    std::vector<PlacedCell> cells;
    GridGeometry geometry{level.sizeX, {}};
    for (int y = 0; y < level.sizeY; ++y) {
        for (int x = 0; x < geometry.GetMaxRowWidth(y); ++x) {
            std::string name(level.TemplateAt(x, y));
            if (name.empty()) continue;
            if (name == kRandomBubbleName) {
                // With no templates to choose from, the cell stays empty and no number is drawn.
                if (availableBubbles.empty()) continue;
                int pick =
                    Engine::SharedRandom::RangeInt(0, static_cast<int>(availableBubbles.size()));
                name = availableBubbles[static_cast<std::size_t>(pick)];
            }
            cells.push_back({{x, y}, std::move(name)});
        }
    }
    return cells;
}

BoardModel ToBoardModel(const LevelSettingsSO& level, const std::vector<PlacedCell>& cells,
                        Engine::Vector2 spawnPoint) {
    // All sizeY rows are created up front, so rows without bubbles exist too.
    BoardModel board(GridGeometry{level.sizeX, spawnPoint}, level.sizeY);
    for (const PlacedCell& c : cells) {
        // Names that match no bubble are still in the list and are dropped here.
        if (auto cell = CellFromTemplateName(c.templateName)) board.Set(c.position, *cell);
    }
    return board;
}

}  // namespace Velmora::Bubble
