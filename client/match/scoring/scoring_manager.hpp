#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace Velmora {

// Collects a match's points into a total and a per-category breakdown that keeps
// the order in which categories first appeared (the final score lists them so).
// It accepts points from its creation until the match ends.
class ScoringManager : public Engine::Component {
  public:
    using ScoreDetails = std::vector<std::pair<std::string, int>>;

    const ScoreDetails& GetScoreDetails() const { return _scoreDetails; }
    int TotalScore() const { return _totalScore; }
    bool CanSaveScore() const { return _canSaveScore; }
    // Points of one category, 0 when it is not listed.
    int PointsOf(const std::string& key) const;

    void Awake() override;

    // Bus handlers.
    void AddScore(const std::string& scoreTitle, int scoreToAdd);
    void StopScore();
    void ForceUpdateScore();
    void ResetScore();

  private:
    void SaveRunningTotal();

    ScoreDetails _scoreDetails;
    int _totalScore = 0;
    bool _canSaveScore = true;
};

}  // namespace Velmora
