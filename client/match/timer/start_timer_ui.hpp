#pragma once

#include <string>

#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/sequence.hpp"

namespace Velmora::Engine {
class Graphic;
class Text;
}  // namespace Velmora::Engine

namespace Velmora {

// The count-in before the match clock: "3", "2", "1", "GO!", each fading in while it
// shrinks to its size, over a dimmed backdrop. It runs in scaled time, so it halts
// while the game is paused, and raises OnStartTimer when it is done.
class StartTimerUI : public Engine::Component {
  public:
    // Scene wiring: the big countdown text, the backdrop and the sound played at the start.
    void SetTargets(Engine::Text* timer, Engine::Graphic* background, AudioCueSO* countdownSFX);

    // Sets the countdown text and puts its scale back to the start scale.
    void ResetTimer(const std::string& text);
    bool IsCounting() const { return _timerSequence.IsActive(); }

    void Awake() override;
    void OnDestroy() override;

    // Bus handler.
    void OnStartInitialTimer(GameSO* game);

  private:
    void AppendNumber(Engine::Sequence& sequence, bool withBackdrop);
    void Finish();

    Engine::Text* _timer = nullptr;
    Engine::Graphic* _background = nullptr;
    float _startScale = 1.5f;
    float _fadeInDuration = 0.5f;
    float _scaleDuration = 1.0f;
    float _fadeOutDuration = 0.1f;
    float _backgroundFade = 0.4f;
    float _backgroundFadeDuration = 0.2f;
    AudioCueSO* _countdownSFX = nullptr;
    GameSO* _gameData = nullptr;
    Engine::Sequence _timerSequence;
};

}  // namespace Velmora
