// Match detection of Match3Board: flood fill, bonus shapes, the line, and the created match.
#include <algorithm>
#include <utility>

#include "client/games/match3/model/match3_board.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3 {
namespace {

// Linear search, for lists kept in walk order, which a binary search could not use.
bool Contains(const std::vector<Cell>& cells, Cell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Works on its own copy, so the caller's list keeps its order. FindMatch relies on that: it
// searches the sorted copy but walks the group in visiting order.
std::vector<Cell> SortedUnique(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

// The list must be in ascending order, as SortedUnique leaves it; otherwise present cells can be
// missed.
bool SortedContains(const std::vector<Cell>& sorted, Cell cell) {
    return std::binary_search(sorted.begin(), sorted.end(), cell);
}

// The line of a group: the last run of three or more found walking the group in order, cell
// by cell and direction by direction (the first one found walking both backwards); empty
// when the group holds none.
std::vector<Cell> LastLine(const std::vector<Cell>& group, const std::vector<Cell>& members) {
    for (auto c = group.rbegin(); c != group.rend(); ++c) {
        for (auto step = Neighbours.rbegin(); step != Neighbours.rend(); ++step) {
            if (SortedContains(members, *c + *step)) continue;
            std::vector<Cell> walk;
            for (Cell w = *c; SortedContains(members, w); w = w - *step) walk.push_back(w);
            if (walk.size() >= 3) return walk;
        }
    }
    return {};
}

}  // namespace

// Breadth first over up, right, down, left, as if a cell were collected every time it is
// dequeued and a cell queued by several neighbours before its first visit were queued once per
// neighbour (its copies then number its shortest paths from the start, which grows
// exponentially with the group). Which run counts as the last one depends on the order of
// each cell's last copy, so the group is returned once per cell in that order, computed level
// by level: on a grid, every neighbour of a cell at distance d is at d - 1 or d + 1, so a
// cell's last copy is the one queued by the copy of its parent that comes last, and within
// that parent by the direction's rank.
std::vector<Cell> Match3Board::FloodFill(Cell start, int type) const {
    const int width = bounds_.size.x + 1;
    const int height = bounds_.size.y + 1;
    // Every cell lies inside the bounds, so flat grids over them hold each cell's state.
    constexpr int kUnseen = -1, kDone = -2;
    std::vector<int> state(static_cast<std::size_t>(width * height), kUnseen);
    auto slot = [&](Cell c) -> int* {
        const int x = c.x - bounds_.position.x;
        const int y = c.y - bounds_.position.y;
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &state[static_cast<std::size_t>(y * width + x)];
    };
    auto joins = [&](Cell c) {
        const BoardCell* cell = FindCell(c);
        if (!cell || !cell->CanMatch()) return false;
        const Gem* gem = cell->ContainingGem;
        return !gem->CurrentMatch && gem->GemType() == type;
    };
    // A cell of the next level, with the parent rank and direction of its last copy.
    struct Queued {
        Cell cell;
        std::size_t parentRank;
        std::size_t direction;
    };
    std::vector<Cell> group;
    std::vector<Cell> level{start};
    if (int* s = slot(start)) *s = kDone;
    std::vector<Queued> next;
    while (!level.empty()) {
        group.insert(group.end(), level.begin(), level.end());
        next.clear();
        for (std::size_t rank = 0; rank < level.size(); ++rank) {
            for (std::size_t direction = 0; direction < Neighbours.size(); ++direction) {
                const Cell child = level[rank] + Neighbours[direction];
                int* s = slot(child);
                if (!s || *s == kDone) continue;
                if (*s >= 0) {
                    // Queued again by a later parent: its last copy comes with this one.
                    next[static_cast<std::size_t>(*s)] = {child, rank, direction};
                } else if (joins(child)) {
                    *s = static_cast<int>(next.size());
                    next.push_back({child, rank, direction});
                }
            }
        }
        std::sort(next.begin(), next.end(), [](const Queued& a, const Queued& b) {
            return a.parentRank != b.parentRank ? a.parentRank < b.parentRank
                                                : a.direction < b.direction;
        });
        level.clear();
        for (const Queued& queued : next) {
            level.push_back(queued.cell);
            *slot(queued.cell) = kDone;
        }
    }
    return group;
}

MatchFinding Match3Board::FindMatch(Cell startCell) const {
    MatchFinding finding;
    const BoardCell* start = FindCell(startCell);
    if (!start || !start->ContainingGem || start->ContainingGem->CurrentMatch) return finding;
    finding.group = FloodFill(startCell, start->ContainingGem->GemType());
    const std::vector<Cell>& group = finding.group;

    const std::vector<Cell> members = SortedUnique(group);
    std::size_t bestSize = 0;
    bool anyFit = false;
    for (const GemTemplate* bonus : bonusAvailable_) {
        for (const MatchShape& shape : bonus->Shapes) {
            if (!shape.FitInSorted(members, finding.shapeCells)) continue;
            const std::size_t size = shape.Cells.size();
            if (!anyFit || size > bestSize) {
                anyFit = true;
                bestSize = size;
                finding.candidates.assign(1, bonus);
            } else if (size == bestSize) {
                finding.candidates.push_back(bonus);
            }
        }
    }

    finding.line = LastLine(group, members);
    return finding;
}

bool Match3Board::HasMatch(Cell startCell) const {
    const BoardCell* start = FindCell(startCell);
    if (!start || !start->ContainingGem || start->ContainingGem->CurrentMatch) return false;
    const std::vector<Cell> group = FloodFill(startCell, start->ContainingGem->GemType());
    const std::vector<Cell> members = SortedUnique(group);
    if (!LastLine(group, members).empty()) return true;
    std::vector<Cell> shapeCells;
    for (const GemTemplate* bonus : bonusAvailable_) {
        for (const MatchShape& shape : bonus->Shapes) {
            if (shape.FitInSorted(members, shapeCells) && !shapeCells.empty()) return true;
        }
    }
    return false;
}

// Without createMatch this only answers whether a match exists. With it, the combo rises, a match
// object takes the gems, and a sound or score may follow.
bool Match3Board::CheckForMatch(Cell startCell, bool createMatch) {
    MatchFinding finding = FindMatch(startCell);
    const std::vector<Cell>& shapeCells = finding.shapeCells;
    const std::vector<Cell>& line = finding.line;
    const std::vector<const GemTemplate*>& candidates = finding.candidates;
    if (shapeCells.empty() && line.empty()) return false;
    if (!createMatch) return true;

    // The match starts at the tested cell unless that cell lies outside what was found: a random
    // shape cell replaces it when the line holds it but the shape does not, a random line cell
    // when the line lacks it. With no line it stays.
    Cell origin = startCell;
    const bool lineHasStart = Contains(line, startCell);
    if (lineHasStart && !shapeCells.empty() && !Contains(shapeCells, startCell)) {
        origin = shapeCells[static_cast<std::size_t>(
            Engine::SharedRandom::RangeInt(0, static_cast<int>(shapeCells.size())))];
    } else if (!lineHasStart && !line.empty()) {
        origin = line[static_cast<std::size_t>(
            Engine::SharedRandom::RangeInt(0, static_cast<int>(line.size())))];
    }

    // Must come before currentComboMult_ is read for the points below.
    ++currentCombo_;
    SetComboMultiplier();

    auto match = CreateMatch(origin);
    if (!candidates.empty()) {
        // The draw is made even for a single candidate. It uses the shared generator after the
        // origin draw, so adding, dropping or reordering draws changes the results of later ones.
        match->SpawnedBonus = candidates[static_cast<std::size_t>(
            Engine::SharedRandom::RangeInt(0, static_cast<int>(candidates.size())))];
    }
    // Skips cells that are gone, empty or not deletable. A cell in both line and shape reaches
    // this more than once.
    auto claim = [this, &match](Cell c) {
        BoardCell* cell = FindCell(c);
        if (cell && cell->CanDelete() && cell->ContainingGem) match->AddGem(*cell->ContainingGem);
    };
    for (Cell c : line) claim(c);
    for (Cell c : shapeCells) claim(c);

    // A match with a shape ends here without scoring; only a plain line goes on to the points
    // below.
    if (line.empty() || !shapeCells.empty()) {
        if (match->SpawnedBonus) {
            if (match->SpawnedBonus->Name == "LineBonus") {
                signals_->PlaySound(BoardSignals::Sound::Match4);
            } else if (match->SpawnedBonus->Name == "ColorBonus") {
                signals_->PlaySound(BoardSignals::Sound::Match5);
            }
        }
        return true;
    }
    signals_->PlaySound(BoardSignals::Sound::Match3);
    // The line length is multiplied in before truncation: at 25 per gem and a multiplier of 1.5,
    // three gems give 75 * 1.5 = 112.5, so 112.
    const int points = MultipliedPoints(
        currentComboMult_, scoring_._match3.scoreToAdd * static_cast<int>(line.size()));
    const BoardCell* originCell = FindCell(origin);
    const Vector2 position = originCell && originCell->ContainingGem
                                 ? originCell->ContainingGem->Position()
                                 : origin.Centre();
    SendScore(scoring_._match3, points, position);
    return true;
}

bool Match3Board::WouldSwapMatch(Cell a, Cell b) {
    BoardCell* first = FindCell(a);
    BoardCell* second = FindCell(b);
    if (!first || !second) return false;
    std::swap(first->ContainingGem, second->ContainingGem);
    const bool matches = HasMatch(a) || HasMatch(b);
    std::swap(first->ContainingGem, second->ContainingGem);
    return matches;
}

// Tries the swap by exchanging only the two cells' gem pointers, searching from both cells and
// exchanging them back. Both searches must stay between the two swaps, and nothing may return
// early there, or the board would keep the trial swap.
std::pair<MatchFinding, MatchFinding> Match3Board::FindSwapMatches(Cell a, Cell b) {
    BoardCell* first = FindCell(a);
    BoardCell* second = FindCell(b);
    if (!first || !second) return {};
    std::swap(first->ContainingGem, second->ContainingGem);
    std::pair<MatchFinding, MatchFinding> findings{FindMatch(a), FindMatch(b)};
    std::swap(first->ContainingGem, second->ContainingGem);
    return findings;
}

}  // namespace Velmora::Match3
