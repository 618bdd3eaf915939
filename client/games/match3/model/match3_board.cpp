/*
 * Deals a match-3 board and keeps its state: cells, gems, spawners, pending matches, running bonus
 * effects and the input lock. Initialize clears the old game, picks a board, registers its tiles
 * in cell order, then fills the remaining cells with random gems. After that, taps, swaps and
 * deletions mostly queue work in shared lists instead of finishing it at once, and IsQuiescent
 * reports when those lists are empty. The board owns its gems while cells hold plain pointers to
 * them, and changes are announced through the signals object.
 */
#include "client/games/match3/model/match3_board.hpp"

#include <algorithm>
#include <string>

#include "client/games/match3/model/color_clear.hpp"
#include "client/games/match3/model/gem_factory.hpp"
#include "client/games/match3/model/line_clear.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3 {

using Engine::SharedRandom;

// A null signals falls back to the board's own do-nothing object, so the other methods call
// signals_ without a null test.
Match3Board::Match3Board(const Match3SettingsSO& settings, const Match3ScoringSettingsSO& scoring,
                         BoardSignals* signals)
    : settings_(settings), scoring_(scoring), signals_(signals ? signals : &defaultSignals_) {}

Match3Board::~Match3Board() = default;

// Returns the index of the board drawn, or -1 when forceBoard was given or no board is available.
// The board is drawn before the gems, from the same shared random source, so adding or reordering
// draws changes what a seed deals.
int Match3Board::Initialize(const BoardSettingsSO* forceBoard) {
    // The alternating line bonus direction belongs to a match: every deal starts it afresh.
    LineClear::ResetShared();
    ResetGame();
    // A match that ended during the start of a board clear froze the clear's end; a new
    // board starts with no clear starting.
    ColorClear::EndBoardClear();
    int index = -1;
    const BoardSettingsSO* board = forceBoard;
    if (!board) {
        const auto& boards = settings_._boardsAvailable;
        index = SharedRandom::RangeInt(0, static_cast<int>(boards.size()));
        if (boards.empty()) {
            Engine::Log::Error("Match3: no board available");
            return -1;
        }
        board = boards[static_cast<std::size_t>(index)];
    }
    UseBoard(*board);

    // The tiles start in cell order; a placer before a spawner in the same cell.
    struct Start {
        Cell cell;
        int kind;
        std::size_t index;
    };
    std::vector<Start> starts;
    for (std::size_t i = 0; i < board->_board.Placers.size(); ++i) {
        starts.push_back({board->_board.Placers[i].cell, 0, i});
    }
    for (std::size_t i = 0; i < board->_board.Spawners.size(); ++i) {
        starts.push_back({board->_board.Spawners[i].cell, 1, i});
    }
    // Placers at (2,0) and (0,1) with a spawner at (0,1) start as (2,0), placer (0,1), spawner
    // (0,1). The sort must be stable so that tiles of one kind in the same cell keep their listed
    // order.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        if (a.cell != b.cell) return a.cell < b.cell;
        return a.kind < b.kind;
    });
    for (const Start& start : starts) {
        if (start.kind == 0) {
            RegisterCell(start.cell, board->_board.Placers[start.index].PlacedGem);
        } else {
            RegisterSpawner(start.cell, board->_board.Spawners[start.index].ForceGeneration);
        }
    }

    // The boundaries come first because the fill walks them, and the board counts as initialized
    // only once it is filled.
    SetupBoundaries();
    GenerateStartingBoard();
    boardInitialized_ = true;
    return index;
}

// gemLookup_ holds one entry per gem type, while gemsAvailable_ keeps duplicates. With types 0, 1,
// 0 the lookup has two entries, type 0 keeping its first place but pointing at the last template,
// whereas a random pick in GenerateGem still chooses among three.
void Match3Board::UseBoard(const BoardSettingsSO& board) {
    gemsAvailable_ = board._gemsAvailable;
    bonusAvailable_ = board._bonusAvailable;
    gemLookup_.clear();
    for (const GemTemplate* gem : gemsAvailable_) {
        auto found = std::find_if(gemLookup_.begin(), gemLookup_.end(),
                                  [&](const auto& entry) { return entry.first == gem->GemType; });
        if (found != gemLookup_.end()) {
            found->second = gem;
        } else {
            gemLookup_.emplace_back(gem->GemType, gem);
        }
    }
}

// Listeners hear of each gem while it still exists, before the list is cleared. nextGemId_ is left
// alone, so ids are not reused by the next deal. Clearing the graveyard also ends the life of gems
// removed earlier, so no gem pointer may be kept across a reset.
void Match3Board::ResetGame() {
    boardInitialized_ = false;
    for (auto& gem : gems_) signals_->GemDestroyed(*gem);
    gemsDestroyed_ += static_cast<std::int64_t>(gems_.size());
    gems_.clear();
    graveyard_.clear();
    cellOrder_.clear();
    cellData_.clear();
    spawners_.clear();
    spawnersForceGeneration_.clear();
    fallingGems_.clear();
    newFallingGems_.clear();
    matchsToProcess_.clear();
    cellsToMatchCheck_.clear();
    emptyCells_.clear();
    boardBonusActions_.clear();
    swapState_ = SwapState::None;
    currentComboMult_ = 1.0f;
    currentCombo_ = 0;
    boardLocked_ = 0;
    boardClearEndIn_ = -1.0f;
    bounds_ = {};
}

// Registering a cell twice keeps its data and order, but a starting gem is still placed and
// replaces the one there.
void Match3Board::RegisterCell(Cell cellPosition, const GemTemplate* startingGem) {
    if (!HasCell(cellPosition)) {
        cellData_.emplace(cellPosition, BoardCell{});
        cellOrder_.push_back(cellPosition);
        // Keep the bounds holding every cell, so a search works before SetupBoundaries.
        if (cellOrder_.size() == 1) {
            bounds_ = {cellPosition, {0, 0}};
        } else {
            const int minX = std::min(bounds_.position.x, cellPosition.x);
            const int minY = std::min(bounds_.position.y, cellPosition.y);
            const int maxX = std::max(bounds_.position.x + bounds_.size.x, cellPosition.x);
            const int maxY = std::max(bounds_.position.y + bounds_.size.y, cellPosition.y);
            // The size is highest minus lowest, not a count: cells (0,0) and (3,2) give size (3,2)
            // for four columns and three rows.
            bounds_ = {{minX, minY}, {maxX - minX, maxY - minY}};
        }
    }
    if (startingGem) GenerateGem(cellPosition, startingGem);
}

void Match3Board::RegisterSpawner(Cell cellPosition,
                                  const std::vector<const GemTemplate*>& forceGeneration) {
    spawners_.push_back(cellPosition);
    // The first forced list registered for a cell is the one kept.
    if (SpawnerForcedList(cellPosition)) return;
    spawnersForceGeneration_.emplace_back(cellPosition, forceGeneration);
}

// Null means no spawner is registered there; an empty list means one with nothing forced. The
// pointer leads into a vector, so registering another spawner may invalidate it.
const std::vector<const GemTemplate*>* Match3Board::SpawnerForcedList(Cell cell) const {
    for (const auto& [position, list] : spawnersForceGeneration_) {
        if (position == cell) return &list;
    }
    return nullptr;
}

bool Match3Board::IsSpawner(Cell cell) const {
    return std::find(spawners_.begin(), spawners_.end(), cell) != spawners_.end();
}

// The vector owns the gem through a unique_ptr, so the returned pointer stays valid when the
// vector grows.
Gem* Match3Board::NewGem(const GemTemplate& gemTemplate, Vector2 position) {
    gems_.push_back(CreateGem(nextGemId_++, gemTemplate, position));
    ++gemsCreated_;
    Gem* gem = gems_.back().get();
    return gem;
}

// A null template means a random pick from gemsAvailable_. Returns null when there is nothing to
// pick from or the cell is not on the board.
Gem* Match3Board::GenerateGem(Cell cellPosition, const GemTemplate* gemTemplate) {
    if (!gemTemplate) {
        const int index = SharedRandom::RangeInt(0, static_cast<int>(gemsAvailable_.size()));
        if (gemsAvailable_.empty()) return nullptr;
        gemTemplate = gemsAvailable_[static_cast<std::size_t>(index)];
    }
    BoardCell* cell = FindCell(cellPosition);
    if (!cell) return nullptr;
    if (cell->ContainingGem) {
        Gem* old = cell->ContainingGem;
        // The cell lets go of the old gem first, so a listener told of its destruction no longer
        // finds it there.
        cell->ContainingGem = nullptr;
        DestroyGemObject(old);
    }
    Gem* gem = NewGem(*gemTemplate, cellPosition.Centre());
    cell->ContainingGem = gem;
    gem->Initialize(cellPosition);
    signals_->GemCreated(*gem);
    return gem;
}

// Moves the gem to the graveyard instead of freeing it, so pointers still held by running code
// stay valid until the graveyard is cleared. A gem the board no longer owns is ignored, so a
// second call counts nothing twice.
void Match3Board::DestroyGemObject(Gem* gem) {
    auto found = std::find_if(gems_.begin(), gems_.end(),
                              [&](const auto& owned) { return owned.get() == gem; });
    if (found == gems_.end()) return;
    signals_->GemDestroyed(*gem);
    gem->MarkDestroyed();
    ++gemsDestroyed_;
    graveyard_.push_back(std::move(*found));
    gems_.erase(found);
}

void Match3Board::SetupBoundaries() {
    bounds_ = BoundsOf(cellOrder_);
    if (cellOrder_.empty()) return;
    const Cell low = bounds_.position;
    const Cell high = bounds_.position + bounds_.size;
    Engine::Log::Info(std::to_string(low.x) + " | " + std::to_string(high.x) + " | " +
                      std::to_string(low.y) + " | " + std::to_string(high.y));
}

void Match3Board::GenerateStartingBoard() {
    auto typeAt = [this](Cell c) -> std::optional<int> {
        const BoardCell* cell = FindCell(c);
        if (!cell || !cell->ContainingGem) return std::nullopt;
        return cell->ContainingGem->GemType();
    };
    // Both loops include the upper edge because size is highest minus lowest: columns 0 to 7 have
    // size 7.
    for (int y = bounds_.position.y; y <= bounds_.position.y + bounds_.size.y; ++y) {
        for (int x = bounds_.position.x; x <= bounds_.position.x + bounds_.size.x; ++x) {
            const Cell c{x, y};
            const BoardCell* cell = FindCell(c);
            if (!cell || cell->ContainingGem) continue;
            std::vector<std::pair<int, const GemTemplate*>> candidates = gemLookup_;
            auto remove = [&candidates](int type) {
                std::erase_if(candidates,
                              [type](const auto& entry) { return entry.first == type; });
            };
            // Cells are dealt left to right from the bottom row up, so the neighbours already
            // dealt lie to the left and below. With two 3s to the left, type 3 is struck from this
            // cell's candidates.
            const auto left = typeAt({x - 1, y});
            const auto left2 = typeAt({x - 2, y});
            const auto below = typeAt({x, y - 1});
            const auto below2 = typeAt({x, y - 2});
            if (left && left2 && *left == *left2) remove(*left);
            if (below && below2 && *below == *below2) remove(*below);
            if (left && below && *left == *below && typeAt({x - 1, y - 1})) remove(*left);
            const int index = SharedRandom::RangeInt(0, static_cast<int>(candidates.size()));
            // A cell whose candidates have all been struck out stays empty.
            if (candidates.empty()) continue;
            GenerateGem(c, candidates[static_cast<std::size_t>(index)].second);
        }
    }
}

// Looks up without inserting, so asking about a position off the board gives null and does not
// create a cell.
BoardCell* Match3Board::FindCell(Cell cell) {
    auto found = cellData_.find(cell);
    return found == cellData_.end() ? nullptr : &found->second;
}

const BoardCell* Match3Board::FindCell(Cell cell) const {
    auto found = cellData_.find(cell);
    return found == cellData_.end() ? nullptr : &found->second;
}

void Match3Board::SetComboMultiplier() {
    currentComboMult_ = scoring_.ComboMultiplier(currentCombo_, currentComboMult_);
}

// Locks are counted because several effects can hold one at a time: after three locks, inputs
// return only with the third unlock.
void Match3Board::LockBoard() {
    ++boardLocked_;
    if (boardLocked_ > 0) signals_->ToggleInputs(false);
}

void Match3Board::UnlockBoard() {
    --boardLocked_;
    if (boardLocked_ <= 0) signals_->ToggleInputs(true);
}

// The large step outweighs the unlocks of effects still running: 2 held locks become 101, and
// releasing both leaves 99. ResetGame sets the count back to zero.
void Match3Board::LockBoardDefinitely() {
    boardLocked_ += 99;
    boardInitialized_ = false;
    signals_->ToggleInputs(false);
}

void Match3Board::SendScore(const ScoringInfo& info, int points, Vector2 position) {
    signals_->SendScore(info, points, position);
}

void Match3Board::AddBoardBonusAction(std::unique_ptr<IBoardBonusAction> action) {
    boardBonusActions_.push_back(std::move(action));
}

// The queue and the claiming gems can share the match, which must be made by make_shared because
// Match hands out shared pointers to itself.
std::shared_ptr<Match> Match3Board::CreateMatch(Cell startCell) {
    auto match = std::make_shared<Match>(startCell);
    matchsToProcess_.push_back(match);
    return match;
}

// Queues the gem for deletion in a match of its own. A gem already claimed by a match is left to
// that one, so it is not deleted twice.
void Match3Board::DestroyGem(Cell cellPosition, bool forcedDeletion) {
    BoardCell* cell = FindCell(cellPosition);
    if (!cell || !cell->ContainingGem || cell->ContainingGem->CurrentMatch) return;
    auto match = CreateMatch(cellPosition);
    match->ForcedDeletion = forcedDeletion;
    match->AddGem(*cell->ContainingGem);
}

void Match3Board::ProcessActivation(Cell cellToActivate) {
    BoardCell* cell = FindCell(cellToActivate);
    if (!cell || !cell->ContainingGem || !cell->ContainingGem->Usable()) return;
    cell->ContainingGem->Use(*this, nullptr, false);
}

// Parks each gem as the other cell's incoming gem and empties both cells, so the swap is only
// started here. Adjacency is not checked, and an empty cell simply passes on a null gem.
void Match3Board::ProcessSwap(Cell startSwipe, Cell endSwipe) {
    BoardCell* start = FindCell(startSwipe);
    BoardCell* end = FindCell(endSwipe);
    if (!start || !end) return;
    start->IncomingGem = end->ContainingGem;
    end->IncomingGem = start->ContainingGem;
    start->ContainingGem = nullptr;
    end->ContainingGem = nullptr;
    swappingCells_ = {startSwipe, endSwipe};
    swapState_ = SwapState::Processed;
}

// A board locked by LockBoardDefinitely does not count as quiescent while those locks remain, even
// with every list empty.
bool Match3Board::IsQuiescent() const {
    return fallingGems_.empty() && newFallingGems_.empty() && matchsToProcess_.empty() &&
           cellsToMatchCheck_.empty() && emptyCells_.empty() && boardBonusActions_.empty() &&
           boardLocked_ == 0 && swapState_ == SwapState::None;
}

}  // namespace Velmora::Match3
