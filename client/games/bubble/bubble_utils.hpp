#pragma once

#include <vector>

#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/model/grid_position.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {
class Collider2D;
}

namespace Velmora::Bubble {

class BubbleManager;

// Board queries over the running BubbleManager's board.
namespace BubbleUtils {

Engine::Vector2 GridToWorldPos(GridPosition position);
GridPosition WorldToGridPos(Engine::Vector2 position);
GridPosition BoundBorders(GridPosition position);
// None outside the board.
Bubble* GetBubble(int x, int y);
inline Bubble* GetBubble(GridPosition p) {
    return GetBubble(p.x, p.y);
}
// The free cell nearest the point among 9 probes; (-1, -1) when none is free.
GridPosition GetBestAvailableNearGridPosition(Engine::Vector2 position);
// Neighbours from the grid slots (used when a layout is placed).
void InitiateNeighbours(Bubble& bubble);
// Neighbours from an overlap of radius 1 on the bubble layers: pinned bubbles other
// than itself, in grid order (row, then cell), at most 6 (a 7th takes slot 5).
Bubble::NeighbourArray GetNeighbours(Bubble& bubble);
void UpdateNeighbours(Bubble& bubble);
void UpdateNeighbours(std::vector<std::vector<Bubble*>>& board);
// Bubbles joined to row 0 through pinned neighbours (explicit stack, order-free).
std::vector<Bubble*> GetConnectedBubbles();
void ClearCommonMarks(std::vector<std::vector<Bubble*>>& board);
void CheckColliders(std::vector<std::vector<Bubble*>>& board);
// Bubbles (on layers 2 and 11) whose colliders overlap the circle, in grid order.
std::vector<Bubble*> GetBubblesAround(Engine::Vector2 position, float radius, std::size_t buffer);
std::vector<Bubble*> GetBubbleRow(int row, const Bubble* bubbleToIgnore);
std::vector<Bubble*> GetColorBubbles(int validColor);
// Every bubble object of the scene that is out of its pool (board, holders, flight, falls).
std::vector<Bubble*> LiveBubbles();

}  // namespace BubbleUtils
}  // namespace Velmora::Bubble
