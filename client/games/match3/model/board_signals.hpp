#pragma once

#include "client/games/match3/model/cell.hpp"
#include "client/games/match3/model/match3_scoring_settings.hpp"

namespace Velmora::Match3 {

class Gem;

// Feedback a board produces for the scene: input gating, scores and presentation cues.
// Every method defaults to nothing, so the model runs without a scene.
class BoardSignals {
  public:
    enum class Sound { Match3, Match4, Match5, WrongMove, LineActivation, ColorActivation };

    virtual ~BoardSignals() = default;

    virtual void ToggleInputs(bool) {}
    // A score entry with the world position of its floating number.
    virtual void SendScore(const ScoringInfo&, int, Vector2) {}
    virtual void PlaySound(Sound) {}

    virtual void GemCreated(const Gem&) {}
    // About to be removed from the board for good.
    virtual void GemDestroyed(const Gem&) {}
    // The gem starts to disappear: it shrinks, or flies to flyTo when it has one.
    virtual void GemDisappearing(const Gem&, const Vector2*) {}
    virtual void GemLanded(const Gem&) {}
    virtual void GemTargetedByColor(const Gem&) {}
    virtual void BonusActivated(const Gem&) {}
    virtual void LineSweepStarted(Cell, Cell) {}
    virtual void LineHit(const Gem&) {}
};

}  // namespace Velmora::Match3
