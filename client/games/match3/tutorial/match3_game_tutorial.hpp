#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/games/match3/model/cell.hpp"
#include "client/tutorials/engine/in_game_tutorial.hpp"

namespace Velmora::Match3 {

class InputReader;
class Match3Manager;
struct BoardSettingsSO;

// The match-3 lessons: a forced board, swaps that only the lesson's cells accept, a bonus to
// tap, and the hand that shows each gesture. Cells are written "x,y" in the content file.
class Match3GameTutorial : public InGameTutorial {
  public:
    static constexpr const char* kName = "Match3GameTutorial";
    static constexpr const char* kBoard = "match3/boards/Tutorial";
    // Around the framed cells, in canvas units.
    static constexpr float kHighlightMargin = 15.0f;

    Match3GameTutorial();

    // The screen point of a cell's centre, through the board camera.
    std::optional<Engine::Vector2> CellOnScreen(Cell cell) const;

  protected:
    void RestoreGame() override;

  private:
    Match3Manager* Manager() const;
    InputReader* Reader() const;
    static std::vector<Cell> ParseCells(const std::vector<std::string>& args);
    void InitializeBoard();
    void ActivateInputs(const std::vector<Cell>& cells);
    void GenerateGem(const std::vector<std::string>& args);
    void HighlightCells(const std::vector<Cell>& cells);
    void DisplaySwipeHand(const std::vector<Cell>& cells);
    void DisplayTapHand(const std::vector<Cell>& cells);
};

}  // namespace Velmora::Match3
