#pragma once

#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

// Stands in for a game that has not landed yet: it keeps the game-controller contract
// (lists the game's scoring categories at 0 and starts the count-in on OnStartGame,
// stops on OnEndGame) and builds nothing, so a whole match runs on the clock alone.
class PlaceholderGameController : public Engine::Component {
  public:
    // Lists the game's scoring categories at 0 on OnStartGame (the game's own setup);
    // without one the breakdown stays empty.
    void SetScoringSetup(void (*setUpScoring)()) { setUpScoring_ = setUpScoring; }
    bool IsInputOn() const { return inputOn_; }
    bool HasEnded() const { return ended_; }

    void Awake() override;

    // Bus handlers.
    void OnStartGame(GameSO* game);
    void OnStartTimer(GameSO* game);
    void OnToggleInputs(bool state);
    void OnEndGame();
    void OnResetGame();

  private:
    void (*setUpScoring_)() = nullptr;
    bool inputOn_ = false;
    bool ended_ = false;
};

}  // namespace Velmora
