#pragma once

#include <string>
#include <vector>

#include "client/audio/direct_audio_source.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class GameObject;
class RectTransform;
class Text;
class Typewriter;
}  // namespace Velmora::Engine

namespace Velmora {

class ScoreDetailsUI;

// The end-of-match screen: one row per scoring category in breakdown order, each
// label typed in and its points counted up, then the total.
class FinalScoreScreen : public Engine::Component {
  public:
    static constexpr float kRowHeight = 90.0f;
    static constexpr float kTitleShare = 0.7f;  // of a row's width, for the line's name

    void SetReferences(Engine::GameObject* scoreDetailsContainer, Engine::RectTransform* window,
                       Engine::Typewriter* finalScoreTitle, Engine::Text* finalScore);
    // The label of the total: a key of the "Game_General" table.
    void SetTotalScoreLabel(std::string key) { _totalScoreLS = std::move(key); }
    void SetSounds(AudioCueSO* counter, AudioCueSO* gameOver);

    void Initialize(const ScoringManager::ScoreDetails& scoreDetails, int totalScore, GameSO* game);
    void StopScoreboard();

    const std::vector<ScoreDetailsUI*>& Rows() const { return _scoreDetailsUI; }
    Engine::Text* FinalScoreText() const { return _finalScore; }
    bool IsScoreboardDone() const { return scoreboardDone_; }

    void OnDisable() override;
    void OnDestroy() override;

  private:
    ScoreDetailsUI& CreateRow(int index);
    // Takes the details by value, because the coroutine still reads them after Initialize and its
    // reference argument are gone.
    Engine::Task<> Scoreboard(ScoringManager::ScoreDetails details, int total);
    Engine::Task<> CountUp(Engine::Text& text, int points, float duration, float frequency);

    Engine::GameObject* _scoreDetailsContainer = nullptr;
    Engine::RectTransform* _finalScoreWindow = nullptr;
    Engine::Typewriter* _finalScoreTitle = nullptr;
    Engine::Text* _finalScore = nullptr;
    float _scoreDisplayDuration = 0.7f;
    float _finalScoreDisplayDuration = 1.2f;
    AudioCueSO* _counterSFX = nullptr;
    AudioCueSO* _gameOverSFX = nullptr;
    std::string _totalScoreLS = "FinalScore_Total";
    std::vector<ScoreDetailsUI*> _scoreDetailsUI;
    int _scoresToDisplayCount = 0;
    Engine::TweenHandle countTween_;
    DirectAudioSource counterSource_;
    // Cleared when Scoreboard starts and set at its very end, so an interrupted run leaves it
    // false.
    bool scoreboardDone_ = false;
};

}  // namespace Velmora
