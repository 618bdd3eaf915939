/*
 * Answers questions about the bubbles in play, from two sources: the manager's grid of cells and
 * the physics world. Grid lookups cope with a missing manager by using a default geometry or by
 * reporting no bubble. Neighbour lists are first filled from the grid when a layout is placed and
 * later rebuilt from physics overlaps, and the search for connected bubbles walks those lists, so
 * they must be current before it runs. That search leaves marks on the bubbles, which
 * ClearCommonMarks has to remove before the next one.
 */
#include "client/games/bubble/bubble_utils.hpp"

#include <algorithm>

#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"

namespace Velmora::Bubble::BubbleUtils {

namespace {

GridGeometry Geometry() {
    BubbleManager* manager = BubbleManager::Instance();
    return manager ? manager->Geometry() : GridGeometry{};
}

// Points at the manager's own board and not at a copy, so callers see changes at once. Null
// without a manager.
std::vector<std::vector<Bubble*>>* Board() {
    BubbleManager* manager = BubbleManager::Instance();
    return manager ? &manager->AllBubbles : nullptr;
}

// Sorts by row, then cell, then instance id. The id separates bubbles that report the same cell,
// so results do not depend on the order in which physics returns colliders.
bool GridOrder(const Bubble* a, const Bubble* b) {
    GridPosition pa = a->GetGridPosition();
    GridPosition pb = b->GetGridPosition();
    if (pa.y != pb.y) return pa.y < pb.y;
    if (pa.x != pb.x) return pa.x < pb.x;
    return a->InstanceId() < b->InstanceId();
}

Engine::Vector2 Position2D(const Bubble& bubble) {
    Engine::Vector3 p = bubble.GetTransform().Position();
    return {p.x, p.y};
}

}  // namespace

Engine::Vector2 GridToWorldPos(GridPosition position) {
    return Geometry().GridToWorldPos(position);
}
GridPosition WorldToGridPos(Engine::Vector2 position) {
    return Geometry().WorldToGridPos(position);
}
GridPosition BoundBorders(GridPosition position) {
    return Geometry().BoundBorders(position);
}

// The width check uses the row's own size, since rows can differ in width. An empty cell and a
// position off the board both give null.
Bubble* GetBubble(int x, int y) {
    auto* board = Board();
    if (!board || x < 0 || y < 0 || y >= static_cast<int>(board->size())) return nullptr;
    auto& row = (*board)[static_cast<std::size_t>(y)];
    if (x >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(x)];
}

// Probes a 3 by 3 pattern spaced 0.6 apart around the point, pulling each probe back inside the
// borders. Several probes may fall in the same cell, which does no harm.
GridPosition GetBestAvailableNearGridPosition(Engine::Vector2 position) {
    float best = std::numeric_limits<float>::max();
    GridPosition result{-1, -1};
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            Engine::Vector2 probe = position + Engine::Vector2{0.6f * static_cast<float>(i),
                                                               0.6f * static_cast<float>(j)};
            GridPosition c = BoundBorders(WorldToGridPos(probe));
            if (GetBubble(c)) continue;
            // Distance runs from the cell's centre to the original point, not to the probe. The
            // strict comparison below keeps the first cell found on a tie.
            float dist = Engine::Vector2::Distance(GridToWorldPos(c), position);
            if (dist < best) {
                best = dist;
                result = c;
            }
        }
    }
    return result;
}

// Here the slot number tells the direction of the neighbour, and a slot stays null where the cell
// is empty or off the board. Lists from GetNeighbours are packed from slot 0 instead, so code that
// reads Neighbours cannot rely on direction.
void InitiateNeighbours(Bubble& bubble) {
    for (int slot = 0; slot < 6; ++slot) {
        bubble.Neighbours[static_cast<std::size_t>(slot)] =
            GetBubble(GridGeometry::NeighbourCell(bubble.GetGridPosition(), slot));
    }
}

Bubble::NeighbourArray GetNeighbours(Bubble& bubble) {
    Bubble::NeighbourArray result{};
    std::vector<Bubble*> found;
    for (Engine::Collider2D* c : Engine::Physics2DWorld::Get().OverlapCircle(
             Position2D(bubble), 1.0f, Layers::kBubbleSearch)) {
        Bubble* other = c->GetGameObject().GetComponent<Bubble>();
        // Bubbles that are not pinned, such as one still in flight, are left out, so they can
        // never hold others up.
        if (other && other != &bubble && other->HasFlag(BubbleFlag::Pinned)) found.push_back(other);
    }
    std::sort(found.begin(), found.end(), GridOrder);
    std::size_t slot = 0;
    for (Bubble* other : found) {
        result[slot] = other;
        // The index stops at 5, so with seven bubbles found the seventh replaces the sixth and the
        // array is never overrun.
        if (slot < 5) ++slot;
    }
    return result;
}

// Refreshes the lists of the bubbles around this one, not its own. The dirty flag stays set, so
// the pass over the whole board computes them once more after other changes have settled.
void UpdateNeighbours(Bubble& bubble) {
    for (Bubble* neighbour : bubble.Neighbours) {
        if (!neighbour) continue;
        neighbour->AddFlag(BubbleFlag::DirtyToCheckNeighbours);
        neighbour->Neighbours = GetNeighbours(*neighbour);
    }
}

// Rebuilds just the flagged bubbles and then clears the flag, which saves an overlap query for
// each untouched one.
void UpdateNeighbours(std::vector<std::vector<Bubble*>>& board) {
    for (auto& row : board) {
        for (Bubble* bubble : row) {
            if (!bubble || !bubble->HasFlag(BubbleFlag::DirtyToCheckNeighbours)) continue;
            bubble->Neighbours = GetNeighbours(*bubble);
            bubble->ClearFlag(BubbleFlag::DirtyToCheckNeighbours);
        }
    }
}

// Floods outwards from the root bubbles. A pinned bubble missing from the result has no path to a
// root, which means it is hanging.
std::vector<Bubble*> GetConnectedBubbles() {
    std::vector<Bubble*> set;
    std::vector<Bubble*> stack;
    // A root already reached from an earlier root carries the mark and is skipped, so no bubble is
    // listed twice.
    for (Bubble* root : Bubble::RootBubbles()) {
        if (!root->HasFlag(BubbleFlag::Pinned) || root->HasFlag(BubbleFlag::MarkedConnected))
            continue;
        root->AddFlag(BubbleFlag::MarkedConnected);
        set.push_back(root);
        stack.push_back(root);
        while (!stack.empty()) {
            Bubble* at = stack.back();
            stack.pop_back();
            for (Bubble* n : at->Neighbours) {
                if (!n || !n->HasFlag(BubbleFlag::Pinned) ||
                    n->HasFlag(BubbleFlag::MarkedConnected))
                    continue;
                // Marking on push rather than on pop keeps a bubble with several marked neighbours
                // from being stacked more than once.
                n->AddFlag(BubbleFlag::MarkedConnected);
                set.push_back(n);
                stack.push_back(n);
            }
        }
    }
    return set;
}

void ClearCommonMarks(std::vector<std::vector<Bubble*>>& board) {
    for (auto& row : board) {
        for (Bubble* b : row) {
            if (b) b->ClearFlag(BubbleFlag::MarkedConnected | BubbleFlag::MarkedForDeletion);
        }
    }
}

// Looks for pinned, active bubbles whose collider is off and makes them kinematic again. Overlap
// queries work on colliders, so neighbour searches depend on these being enabled.
void CheckColliders(std::vector<std::vector<Bubble*>>& board) {
    int repairs = 0;
    for (auto row = board.rbegin(); row != board.rend(); ++row) {
        for (auto it = row->rbegin(); it != row->rend(); ++it) {
            Bubble* b = *it;
            if (!b || !b->HasFlag(BubbleFlag::Pinned) || !b->GetGameObject().ActiveInHierarchy())
                continue;
            if (b->Physics().IsColliderEnabled()) continue;
            b->Physics().SetKinematic();
            // The count is tested after the repair, so a call ends with its 101st repair and
            // leaves the rest to a later call.
            if (++repairs > 100) return;
        }
    }
}

std::vector<Bubble*> GetBubblesAround(Engine::Vector2 position, float radius, std::size_t buffer) {
    std::vector<Bubble*> found;
    for (Engine::Collider2D* c :
         Engine::Physics2DWorld::Get().OverlapCircle(position, radius, Layers::kBubbleSearch)) {
        if (Bubble* b = c->GetGameObject().GetComponent<Bubble>()) found.push_back(b);
    }
    std::sort(found.begin(), found.end(), GridOrder);
    // Cutting after the sort keeps the bubbles that come first in grid order, so the same board
    // gives the same selection.
    if (found.size() > buffer) found.resize(buffer);
    return found;
}

std::vector<Bubble*> GetBubbleRow(int row, const Bubble* bubbleToIgnore) {
    std::vector<Bubble*> found;
    auto* board = Board();
    if (!board || row < 0 || row >= static_cast<int>(board->size())) return found;
    for (Bubble* b : (*board)[static_cast<std::size_t>(row)]) {
        if (b && b != bubbleToIgnore) found.push_back(b);
    }
    return found;
}

std::vector<Bubble*> GetColorBubbles(int validColor) {
    std::vector<Bubble*> found;
    auto* board = Board();
    if (!board) return found;
    for (auto& row : *board) {
        for (Bubble* b : row) {
            // The cast gives null for an empty cell and for a special bubble alike, so one test
            // drops both.
            auto* colour = dynamic_cast<ColorBubble*>(b);
            if (colour && colour->Color() == validColor && colour->HasFlag(BubbleFlag::Pinned) &&
                colour->GetGameObject().ActiveInHierarchy()) {
                found.push_back(b);
            }
        }
    }
    return found;
}

// Scans the live components of the whole world, because held, flying and falling bubbles are not
// in the board's cells. The cost grows with the size of the scene, and the board view pays it on
// each draw.
std::vector<Bubble*> LiveBubbles() {
    std::vector<Bubble*> found;
    for (Engine::Component* c : Engine::World::LiveComponents()) {
        auto* b = dynamic_cast<Bubble*>(c);
        if (b && b->GetGameObject().ActiveInHierarchy() && !b->IsDestroyed()) found.push_back(b);
    }
    return found;
}

}  // namespace Velmora::Bubble::BubbleUtils
