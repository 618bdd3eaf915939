#pragma once

#include <vector>

#include "client/games/match3/model/cell.hpp"
#include "engine/core/component.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Engine {
class Camera;
}

namespace Velmora::Match3 {

class Match3Manager;

// Turns touches on the board into swaps (a swipe of half a cell or more from the press
// point, along its dominant axis) and taps (a short press that stays near its start).
// Input opens at OnStartTimer and follows ToggleInputs; the give-up popup keeps it shut.
class InputReader : public Engine::Component {
  public:
    void SetManager(Match3Manager* manager) { _boardManager = manager; }
    // The camera touches are read through; the main camera when none is set.
    void SetCamera(const Engine::Camera* camera) { _camera = camera; }

    void ActivateInputs();
    void DesactivateInputs();
    void ResetInputs();
    void TutorialActivateInputs(std::vector<Cell> acceptedCells);
    void ToggleTap(bool state) { _tutorialCanTap = state; }
    bool TutorialCanTap() const { return _tutorialCanTap; }
    bool InputsActive() const;
    // The cells a tutorial lesson accepts (empty: every cell).
    const std::vector<Cell>& TutorialAcceptedCells() const { return _tutorialAcceptedCells; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // Bus handlers.
    void OnStartTimer(GameSO*) { ActivateInputs(); }
    void OnEndGame() { DesactivateInputs(); }
    void OnToggleInputs(bool state);

  private:
    Engine::Vector2 PointerWorld() const;
    bool Accepted(Cell cell) const;
    void OnTapPerformed();

    Match3Manager* _boardManager = nullptr;
    const Engine::Camera* _camera = nullptr;
    Engine::Vector2 _startClick{0.0f, 0.0f};
    std::vector<Cell> _tutorialAcceptedCells;
    bool _tutorialCanTap = false;
    int tapHandler_ = 0;
};

}  // namespace Velmora::Match3
