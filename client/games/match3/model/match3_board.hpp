#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "client/games/match3/model/board_bonus_action.hpp"
#include "client/games/match3/model/board_cell.hpp"
#include "client/games/match3/model/board_signals.hpp"
#include "client/games/match3/model/match.hpp"
#include "client/games/match3/model/match3_scoring_settings.hpp"
#include "client/games/match3/model/match3_settings.hpp"

namespace Velmora::Match3 {

enum class SwapState { None = 0, Processed = 1, Canceled = 2 };

// What a match test from one cell finds, before anything is created.
struct MatchFinding {
    std::vector<Cell> group;
    std::vector<Cell> shapeCells;
    std::vector<const GemTemplate*> candidates;
    std::vector<Cell> line;
    bool Found() const { return !shapeCells.empty() || !line.empty(); }
};

// The board of one match and its per-frame resolution. It draws from the shared random
// generator only, in a fixed order, so a seed deals the same board everywhere.
class Match3Board {
  public:
    Match3Board(const Match3SettingsSO& settings, const Match3ScoringSettingsSO& scoring,
                BoardSignals* signals = nullptr);
    ~Match3Board();
    Match3Board(const Match3Board&) = delete;
    Match3Board& operator=(const Match3Board&) = delete;

    // Builds a board: the forced one, else one drawn from the boards available. Answers
    // the index drawn (or -1 for a forced board).
    int Initialize(const BoardSettingsSO* forceBoard = nullptr);
    void ResetGame();

    // Construction steps, public for tiles and tests.
    void RegisterCell(Cell cellPosition, const GemTemplate* startingGem);
    void RegisterSpawner(Cell cellPosition, const std::vector<const GemTemplate*>& forceGeneration);
    Gem* GenerateGem(Cell cellPosition, const GemTemplate* gemTemplate);
    void SetupBoundaries();
    void GenerateStartingBoard();
    // Uses the board's lists without drawing a board (fixtures).
    void UseBoard(const BoardSettingsSO& board);

    // One frame of resolution, in the fixed order.
    void Update(float deltaTime);

    void ProcessSwap(Cell startSwipe, Cell endSwipe);
    void ProcessActivation(Cell cellToActivate);
    bool CheckForMatch(Cell startCell, bool createMatch);
    // The group, shapes and line CheckForMatch would act on; empty when the start cannot match.
    MatchFinding FindMatch(Cell startCell) const;
    std::shared_ptr<Match> CreateMatch(Cell startCell);
    void DestroyGem(Cell cell, bool forcedDeletion);
    void AddBoardBonusAction(std::unique_ptr<IBoardBonusAction> action);
    void SetComboMultiplier();
    void LockBoard();
    void UnlockBoard();
    void LockBoardDefinitely();
    // Would swapping the two resting gems make a match on either side (no draw, no change)?
    bool WouldSwapMatch(Cell a, Cell b);
    // The findings at both cells after swapping their resting gems (no draw, no change).
    std::pair<MatchFinding, MatchFinding> FindSwapMatches(Cell a, Cell b);

    // State reads.
    BoardCell* FindCell(Cell cell);
    const BoardCell* FindCell(Cell cell) const;
    const std::vector<Cell>& CellOrder() const { return cellOrder_; }
    const std::vector<Cell>& Spawners() const { return spawners_; }
    const std::vector<const GemTemplate*>* SpawnerForcedList(Cell cell) const;
    CellBounds Bounds() const { return bounds_; }
    SwapState CurrentSwapState() const { return swapState_; }
    int BoardLocked() const { return boardLocked_; }
    bool BoardInitialized() const { return boardInitialized_; }
    int CurrentCombo() const { return currentCombo_; }
    float CurrentComboMult() const { return currentComboMult_; }
    // Puts the chain where a fixture needs it.
    void SetCombo(int combo, float mult) {
        currentCombo_ = combo;
        currentComboMult_ = mult;
    }
    const std::vector<const GemTemplate*>& GemsAvailable() const { return gemsAvailable_; }
    const std::vector<const GemTemplate*>& BonusAvailable() const { return bonusAvailable_; }
    const std::vector<std::pair<int, const GemTemplate*>>& GemLookup() const { return gemLookup_; }
    std::size_t RunningBonusActions() const { return boardBonusActions_.size(); }
    std::size_t PendingMatches() const { return matchsToProcess_.size(); }
    const std::vector<Cell>& FallingGems() const { return fallingGems_; }
    const std::vector<Cell>& EmptyCells() const { return emptyCells_; }
    const std::vector<Cell>& CellsToMatchCheck() const { return cellsToMatchCheck_; }
    std::int64_t GemsCreated() const { return gemsCreated_; }
    std::int64_t GemsDestroyed() const { return gemsDestroyed_; }
    // Nothing moving, pending or running.
    bool IsQuiescent() const;

    const Match3ScoringSettingsSO& Scoring() const { return scoring_; }
    BoardSignals& Signals() { return *signals_; }
    void SendScore(const ScoringInfo& info, int points, Vector2 position);

    // Counts down the end of a whole-board clear start (ColorClear).
    void ScheduleBoardClearEnd(float seconds) { boardClearEndIn_ = seconds; }

  private:
    void SwapGems(float deltaTime);
    void ProcessFallingGems(float deltaTime);
    void CheckMatches();
    void ProcessMatches(float deltaTime);
    void CheckEmptyCells();
    void TickBonusActions(float deltaTime);
    void ActivateSpawner(Cell spawner, Cell target);
    void FallInto(Cell from, Cell to);
    void DestroyGemObject(Gem* gem);
    std::vector<Cell> FloodFill(Cell start, int type) const;
    // Whether FindMatch(startCell) would find anything, stopping at the first line or shape.
    bool HasMatch(Cell startCell) const;
    bool HasCell(Cell cell) const { return cellData_.count(cell) != 0; }
    bool IsSpawner(Cell cell) const;
    Gem* NewGem(const GemTemplate& gemTemplate, Vector2 position);

    const Match3SettingsSO& settings_;
    const Match3ScoringSettingsSO& scoring_;
    BoardSignals defaultSignals_;
    BoardSignals* signals_;

    std::vector<Cell> cellOrder_;
    std::map<Cell, BoardCell> cellData_;
    std::vector<Cell> spawners_;
    std::vector<std::pair<Cell, std::vector<const GemTemplate*>>> spawnersForceGeneration_;
    std::vector<const GemTemplate*> gemsAvailable_;
    std::vector<const GemTemplate*> bonusAvailable_;
    std::vector<std::pair<int, const GemTemplate*>> gemLookup_;
    CellBounds bounds_{};
    bool boardInitialized_ = false;

    SwapState swapState_ = SwapState::None;
    std::pair<Cell, Cell> swappingCells_{};
    std::vector<Cell> fallingGems_;
    std::vector<Cell> newFallingGems_;
    std::vector<std::shared_ptr<Match>> matchsToProcess_;
    std::vector<Cell> cellsToMatchCheck_;
    std::vector<Cell> emptyCells_;
    std::vector<std::unique_ptr<IBoardBonusAction>> boardBonusActions_;
    int boardLocked_ = 0;
    int currentCombo_ = 0;
    float currentComboMult_ = 1.0f;
    float boardClearEndIn_ = -1.0f;

    std::vector<std::unique_ptr<Gem>> gems_;
    // Destroyed gems stay allocated while a bonus action may still name them.
    std::vector<std::unique_ptr<Gem>> graveyard_;
    std::int64_t nextGemId_ = 1;
    std::int64_t gemsCreated_ = 0;
    std::int64_t gemsDestroyed_ = 0;
};

}  // namespace Velmora::Match3
