// The per-frame resolution of Match3Board: bonus ticks, swap, falls, match checks,
// deletion and refill, in this order.
#include <algorithm>
#include <cmath>
#include <optional>

#include "client/games/match3/model/color_clear.hpp"
#include "client/games/match3/model/match3_board.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3 {
namespace {

constexpr float kSwapSpeed = 10.0f;
// Compared with squared distances, so it stands for a distance of 0.00001 and saves a square root.
constexpr float kArrivalSquared = 1e-10f;
// The deletion timer has to exceed 1, so a match lasts about 0.3 seconds (1 / 3.3333333) unless
// its deletion is forced.
constexpr float kDeletionRate = 3.3333333f;

float SquaredDistance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Lands exactly on the target once it is within reach, so a gem never overshoots. The zero check
// also prevents a division by zero when current already equals target.
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 delta = target - current;
    const float squared = delta.x * delta.x + delta.y * delta.y;
    if (squared == 0.0f || (maxDistance >= 0.0f && squared <= maxDistance * maxDistance)) {
        return target;
    }
    const float distance = std::sqrt(squared);
    return current + delta / distance * maxDistance;
}

bool Contains(const std::vector<Cell>& cells, Cell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

void EraseAll(std::vector<Cell>& cells, Cell cell) {
    std::erase(cells, cell);
}

}  // namespace

// Later steps build on earlier ones: gems that come to rest in the fall step can be matched in the
// same frame, and cells emptied by a finished match can be refilled at once. A negative
// boardClearEndIn_ means no countdown is running, so EndBoardClear is called once, in the frame
// where the value drops below zero.
void Match3Board::Update(float deltaTime) {
    if (!boardInitialized_) return;
    if (boardClearEndIn_ >= 0.0f) {
        boardClearEndIn_ -= deltaTime;
        if (boardClearEndIn_ < 0.0f) ColorClear::EndBoardClear();
    }
    TickBonusActions(deltaTime);
    SwapGems(deltaTime);
    ProcessFallingGems(deltaTime);
    CheckMatches();
    ProcessMatches(deltaTime);
    CheckEmptyCells();
    // Cells added during the frame wait in newFallingGems_ and are merged only here.
    // ProcessFallingGems therefore never has its list grow while it walks it, and a new fall makes
    // its first step in the next frame.
    fallingGems_.insert(fallingGems_.end(), newFallingGems_.begin(), newFallingGems_.end());
    newFallingGems_.clear();
    // The graveyard is kept while any bonus action is still listed, so what it holds outlives
    // those actions.
    if (boardBonusActions_.empty()) graveyard_.clear();
}

void Match3Board::TickBonusActions(float deltaTime) {
    // Actions started by a tick join the list and are ticked in this same pass.
    for (std::size_t i = 0; i < boardBonusActions_.size();) {
        // Access is by index because a tick may append to the vector and invalidate iterators. A
        // false result removes the action, and the index stays put since the next action slides
        // into its place.
        if (boardBonusActions_[i]->Tick(deltaTime)) {
            ++i;
        } else {
            boardBonusActions_.erase(boardBonusActions_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Moves the two swapped gems, each held as IncomingGem by the cell it is heading for. A swap in
// the Processed state is judged on arrival: it either completes or turns round as Canceled, and
// the return trip runs through the same movement code.
void Match3Board::SwapGems(float deltaTime) {
    if (swapState_ == SwapState::None) return;
    BoardCell* first = FindCell(swappingCells_.first);
    BoardCell* second = FindCell(swappingCells_.second);
    if (!first || !second || !first->IncomingGem || !second->IncomingGem) {
        swapState_ = SwapState::None;
        return;
    }
    Gem* firstGem = first->IncomingGem;
    Gem* secondGem = second->IncomingGem;
    const Vector2 firstCentre = swappingCells_.first.Centre();
    const Vector2 secondCentre = swappingCells_.second.Centre();
    firstGem->SetPosition(MoveTowards(firstGem->Position(), firstCentre, kSwapSpeed * deltaTime));
    secondGem->SetPosition(
        MoveTowards(secondGem->Position(), secondCentre, kSwapSpeed * deltaTime));
    if (SquaredDistance(firstGem->Position(), firstCentre) >= kArrivalSquared) return;

    if (swapState_ == SwapState::Processed) {
        // The cells are unlocked and given their new gems before any bonus or match check, so
        // those checks see the board as it stands after the swap.
        first->Locked = false;
        second->Locked = false;
        first->ContainingGem = firstGem;
        firstGem->MoveTo(swappingCells_.first);
        second->ContainingGem = secondGem;
        secondGem->MoveTo(swappingCells_.second);

        bool valid = false;
        // Remembered before Use is called, because the combo reset below needs to know what the
        // gem was on arrival.
        const bool firstUsable = firstGem->Usable();
        if (firstUsable) {
            firstGem->Use(*this, secondGem, false);
            valid = true;
        } else if (CheckForMatch(swappingCells_.first, true)) {
            valid = true;
        }
        if (secondGem->Usable()) {
            secondGem->Use(*this, firstGem, false);
            valid = true;
        } else {
            if (CheckForMatch(swappingCells_.second, true)) valid = true;
            // The combo restarts only when neither gem acted as a bonus. This also happens for a
            // swap that turns out to be wrong.
            if (!firstUsable) {
                currentComboMult_ = 1.0f;
                currentCombo_ = 0;
            }
        }

        if (!valid) {
            // Both the incoming gems and the cell pair are exchanged, so each gem keeps its role
            // and only its destination changes. If firstGem had reached cell A, the pair now
            // starts with cell B, and B holds firstGem as incoming. The local pointers still name
            // the original cells, and both are locked again for the way back.
            std::swap(first->IncomingGem, second->IncomingGem);
            std::swap(swappingCells_.first, swappingCells_.second);
            swapState_ = SwapState::Canceled;
            SendScore(scoring_._wrongSwap, scoring_._wrongSwap.scoreToAdd, firstGem->Position());
            signals_->PlaySound(BoardSignals::Sound::WrongMove);
            first->Locked = true;
            second->Locked = true;
            return;
        }
        first->IncomingGem = nullptr;
        second->IncomingGem = nullptr;
        swapState_ = SwapState::None;
        return;
    }

    // The way back has arrived.
    first->ContainingGem = firstGem;
    // No match check follows, since the gems are back where they started.
    firstGem->MoveTo(swappingCells_.first);
    second->ContainingGem = secondGem;
    secondGem->MoveTo(swappingCells_.second);
    first->IncomingGem = nullptr;
    second->IncomingGem = nullptr;
    first->Locked = false;
    second->Locked = false;
    swapState_ = SwapState::None;
}

// Starts a fall without moving the gem's position; ProcessFallingGems does that from the next
// frame. Both cells must exist and the source must hold a gem, which CheckEmptyCells tests through
// canGive. Taking the target off emptyCells_ is the caller's task.
void Match3Board::FallInto(Cell from, Cell to) {
    BoardCell* source = FindCell(from);
    BoardCell* target = FindCell(to);
    Gem* gem = source->ContainingGem;
    source->ContainingGem = nullptr;
    target->IncomingGem = gem;
    gem->StartMove();
    newFallingGems_.push_back(to);
    emptyCells_.push_back(from);
}

// Creates a gem at the spawner's centre and sends it towards target. Forced templates are used up
// from the front of the spawner's list first; after that the template is drawn at random from
// gemsAvailable_.
void Match3Board::ActivateSpawner(Cell spawner, Cell target) {
    const GemTemplate* gemTemplate = nullptr;
    for (auto& [position, list] : spawnersForceGeneration_) {
        if (position == spawner && !list.empty()) {
            gemTemplate = list.front();
            list.erase(list.begin());
            break;
        }
    }
    if (!gemTemplate) {
        const int index =
            Engine::SharedRandom::RangeInt(0, static_cast<int>(gemsAvailable_.size()));
        // Leaving here keeps target in emptyCells_, which is how CheckEmptyCells can tell that
        // nothing was spawned.
        if (gemsAvailable_.empty()) return;
        gemTemplate = gemsAvailable_[static_cast<std::size_t>(index)];
    }
    Gem* gem = NewGem(*gemTemplate, spawner.Centre());
    gem->Initialize(target);
    BoardCell* cell = FindCell(target);
    cell->IncomingGem = gem;
    gem->StartMove();
    signals_->GemCreated(*gem);
    newFallingGems_.push_back(target);
    EraseAll(emptyCells_, target);
}

void Match3Board::ProcessFallingGems(float deltaTime) {
    if (fallingGems_.empty()) return;
    // Gems are handled in cell order, not in the order in which their cells joined the list.
    std::stable_sort(fallingGems_.begin(), fallingGems_.end(),
                     [](Cell a, Cell b) { return a < b; });
    for (std::size_t i = 0; i < fallingGems_.size();) {
        const Cell c = fallingGems_[i];
        BoardCell* cell = FindCell(c);
        if (cell && cell->IncomingGem && !cell->ContainingGem &&
            cell->IncomingGem->CurrentState() == Gem::State::Falling) {
            Gem* gem = cell->IncomingGem;
            gem->TickMove(deltaTime);
            // The curve scales the speed by the time already fallen. At a curve value of 1, a
            // speed of 35 and a 0.02 second frame, the step is 0.7.
            const float step =
                settings_._fallCurve.Evaluate(gem->FallTime()) * deltaTime * settings_._fallSpeed;
            gem->SetPosition(MoveTowards(gem->Position(), c.Centre(), step));
            if (SquaredDistance(gem->Position(), c.Centre()) >= kArrivalSquared) {
                ++i;
                continue;
            }
            fallingGems_.erase(fallingGems_.begin() + static_cast<std::ptrdiff_t>(i));
            cell->ContainingGem = gem;
            cell->IncomingGem = nullptr;
            gem->MoveTo(c);

            const Cell below = c + Directions::Down;
            const Cell left = c + Directions::Left;
            const Cell right = c + Directions::Right;
            // A diagonal move is allowed only when the side cell is missing or blocks falling, so
            // that its own column cannot feed the cell below it. Straight down is tried first,
            // then left, then right.
            auto blocksOrMissing = [this](Cell side) {
                const BoardCell* sideCell = FindCell(side);
                return !sideCell || sideCell->BlockFall();
            };
            std::optional<Cell> next;
            if (Contains(emptyCells_, below) && HasCell(below)) {
                next = below;
            } else if (blocksOrMissing(left) && Contains(emptyCells_, below + Directions::Left) &&
                       HasCell(below + Directions::Left)) {
                next = below + Directions::Left;
            } else if (blocksOrMissing(right) && Contains(emptyCells_, below + Directions::Right) &&
                       HasCell(below + Directions::Right)) {
                next = below + Directions::Right;
            }
            if (next) {
                // The gem keeps its fall time, so it goes on along the curve.
                BoardCell* nextCell = FindCell(*next);
                cell->ContainingGem = nullptr;
                nextCell->IncomingGem = gem;
                newFallingGems_.push_back(*next);
                EraseAll(emptyCells_, *next);
                // The cell must be listed as empty before the spawner runs, because
                // ActivateSpawner takes its target off that list. Done the other way round, a cell
                // that is already being filled would stay listed.
                emptyCells_.push_back(c);
                const Cell above = c + Directions::Up;
                if (IsSpawner(above)) ActivateSpawner(above, c);
            } else {
                // The landed gem is queued again so that a later frame can see it reach the Still
                // state and ask for its match check.
                newFallingGems_.push_back(c);
                gem->StopFalling();
                signals_->GemLanded(*gem);
            }
            continue;
        }
        // Only a gem at rest is queued for matching; one that has landed but is not yet Still
        // stays in the list through the final increment.
        if (cell && cell->ContainingGem && !cell->IncomingGem &&
            cell->ContainingGem->CurrentState() == Gem::State::Still) {
            cell->ContainingGem->SetPosition(c.Centre());
            fallingGems_.erase(fallingGems_.begin() + static_cast<std::ptrdiff_t>(i));
            cellsToMatchCheck_.push_back(c);
            continue;
        }
        if (!cell || cell->IsEmpty()) {
            // Nothing left to fall here (its gem was taken by a match).
            fallingGems_.erase(fallingGems_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// Waits until fallingGems_ is empty, so matches are judged on landed gems. The list is moved to a
// local first, so cells queued during the checks are kept for a later call and do not disturb this
// loop.
void Match3Board::CheckMatches() {
    if (!fallingGems_.empty() || cellsToMatchCheck_.empty()) return;
    const std::vector<Cell> cells = std::move(cellsToMatchCheck_);
    cellsToMatchCheck_.clear();
    for (Cell c : cells) CheckForMatch(c, true);
}

// Advances each match's timer, marks its gems as disappearing and finally deletes them. Cells stay
// locked from the first pass until their gem is removed. Cells that are missing or hold no gem are
// dropped from the match, and a match with no cells left is erased.
void Match3Board::ProcessMatches(float deltaTime) {
    for (std::size_t m = 0; m < matchsToProcess_.size();) {
        Match& match = *matchsToProcess_[m];
        match.DeletionTimer += kDeletionRate * deltaTime;
        const bool deleteNow = match.ForcedDeletion || match.DeletionTimer > 1.0f;
        for (std::size_t i = 0; i < match.MatchingGem.size();) {
            const Cell c = match.MatchingGem[i];
            BoardCell* cell = FindCell(c);
            if (!cell) {
                match.MatchingGem.erase(match.MatchingGem.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            cell->Locked = true;
            Gem* gem = cell->ContainingGem;
            if (!gem) {
                match.MatchingGem.erase(match.MatchingGem.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (gem->CurrentState() == Gem::State::Still) {
                // A gem at rest in a match must leave both fall lists, otherwise it would still
                // count as falling and hold back CheckMatches.
                EraseAll(fallingGems_, c);
                EraseAll(newFallingGems_, c);
                gem->SetPosition(c.Centre());
            }
            // When the match makes a bonus, its other gems are signalled with the origin as their
            // destination; the gem at the origin itself has none.
            const bool flies = match.SpawnedBonus && c != match.OriginPoint;
            // The state change at the end of this block makes the signal go out once per gem, not
            // once per frame.
            if (gem->CurrentState() != Gem::State::Disappearing) {
                const Vector2 origin = match.OriginPoint.Centre();
                signals_->GemDisappearing(*gem, flies ? &origin : nullptr);
                gem->SetState(Gem::State::Disappearing);
            }
            if (!deleteNow) {
                ++i;
                continue;
            }
            cell->ContainingGem = nullptr;
            cell->Locked = false;
            DestroyGemObject(gem);
            match.MatchingGem.erase(match.MatchingGem.begin() + static_cast<std::ptrdiff_t>(i));
            ++match.DeletedCount;
            // The origin receives the bonus straight away and is not listed as empty, so no gem
            // falls into it. All other cells go to emptyCells_ for refilling.
            if (match.SpawnedBonus && c == match.OriginPoint) {
                GenerateGem(c, match.SpawnedBonus);
            } else {
                emptyCells_.push_back(c);
            }
        }
        if (match.MatchingGem.empty()) {
            matchsToProcess_.erase(matchsToProcess_.begin() + static_cast<std::ptrdiff_t>(m));
        } else {
            ++m;
        }
    }
}

// Fills empty cells from above, then diagonally, then from a spawner. While boardLocked_ is above
// zero nothing is filled, but the list is kept for later.
void Match3Board::CheckEmptyCells() {
    if (boardLocked_ > 0) return;
    // Cells that join the list during the pass are handled in the same pass.
    for (std::size_t i = 0; i < emptyCells_.size();) {
        // Copied, not referenced, because give erases from this vector and FallInto appends to it.
        const Cell c = emptyCells_[i];
        BoardCell* cell = FindCell(c);
        if (!cell || !cell->IsEmpty()) {
            emptyCells_.erase(emptyCells_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        auto canGive = [this](Cell source) {
            const BoardCell* s = FindCell(source);
            return s && s->ContainingGem && s->CanFall();
        };
        // The index stays put, as the next entry moves into the freed slot. FallInto appends the
        // source cell, so a gap climbs the column in one pass: with y 0 empty and gems that can
        // fall at 1 and 2, cell 0 takes from 1, then 1 takes from 2.
        auto give = [&](Cell source) {
            emptyCells_.erase(emptyCells_.begin() + static_cast<std::ptrdiff_t>(i));
            FallInto(source, c);
        };
        const Cell above = c + Directions::Up;
        const BoardCell* aboveCell = FindCell(above);
        if (canGive(above)) {
            give(above);
            continue;
        }
        // Diagonal neighbours may give only when nothing can come straight down. If the cell above
        // is merely empty, this cell waits for it to be filled.
        if (!aboveCell || aboveCell->BlockFall()) {
            const Cell upRight = above + Directions::Right;
            const Cell upLeft = above + Directions::Left;
            if (canGive(upRight)) {
                give(upRight);
                continue;
            }
            if (canGive(upLeft)) {
                give(upLeft);
                continue;
            }
        }
        if (IsSpawner(above)) {
            // ActivateSpawner returns nothing, so a shorter list is the sign that it filled this
            // cell and removed its entry. If the length is unchanged, the index must advance or
            // the loop would never end.
            const std::size_t before = emptyCells_.size();
            ActivateSpawner(above, c);
            if (emptyCells_.size() < before) continue;
        }
        ++i;
    }
}

}  // namespace Velmora::Match3
