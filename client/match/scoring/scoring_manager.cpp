/*
 * Keeps the match's score as a total and a breakdown by category, both fed by score events. Each
 * accepted addition updates the two together, saves the total for recovery outside tutorials, and
 * then announces it. Ending the game closes the score to further points, and a reset empties it.
 */
#include "client/match/scoring/scoring_manager.hpp"

#include <algorithm>

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"

namespace Velmora {

// A category without an entry counts as 0, so callers cannot tell it from one listed with no
// points.
int ScoringManager::PointsOf(const std::string& key) const {
    auto it = std::find_if(_scoreDetails.begin(), _scoreDetails.end(),
                           [&key](const auto& entry) { return entry.first == key; });
    return it == _scoreDetails.end() ? 0 : it->second;
}

void ScoringManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnAddScore>(this, &ScoringManager::AddScore);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &ScoringManager::StopScore);
    SubscribeWhileEnabled<GameEvent::RequestForceUpdateScore>(this,
                                                              &ScoringManager::ForceUpdateScore);
    SubscribeWhileEnabled<GameEvent::ResetScore>(this, &ScoringManager::ResetScore);
    // Clears what an earlier match left, so a recovery cannot pick up its score.
    Engine::PreferenceStore::Main().SetInt(RecoveryKeys::LastScoreSaved, 0);
}

void ScoringManager::AddScore(const std::string& scoreTitle, int scoreToAdd) {
    if (!_canSaveScore) return;
    Engine::Log::Info("Score " + scoreTitle + " : " + std::to_string(scoreToAdd));
    auto it = std::find_if(_scoreDetails.begin(), _scoreDetails.end(),
                           [&scoreTitle](const auto& entry) { return entry.first == scoreTitle; });
    if (it != _scoreDetails.end()) {
        it->second += scoreToAdd;
    } else {
        // New categories go to the end, so the breakdown keeps the order of first mention. Adding
        // 0 still creates an entry, which is how a game can list its categories up front; 10 and
        // then 5 under one title make a single entry of 15.
        _scoreDetails.emplace_back(scoreTitle, scoreToAdd);
    }
    _totalScore += scoreToAdd;
    // Saved before the announcement, so handlers run with the record already up to date.
    SaveRunningTotal();
    EventManager::Get<GameEvent::OnScoreUpdated>().Invoke(_totalScore);
}

// Tutorial points never reach the recovery record: a kill during a tutorial must
// not send them as a match result.
void ScoringManager::SaveRunningTotal() {
    if (MatchSession::Current().IsInTutorial()) return;
    Engine::PreferenceStore::Main().SetInt(RecoveryKeys::LastScoreSaved, _totalScore);
    RecoveryPreferences::SaveRunningValues();
}

void ScoringManager::StopScore() {
    _canSaveScore = false;
}

void ScoringManager::ForceUpdateScore() {
    EventManager::Get<GameEvent::ForceUpdateScore>().Invoke(_totalScore);
}

void ScoringManager::ResetScore() {
    _scoreDetails.clear();
    _totalScore = 0;
    // Written directly rather than through SaveRunningTotal, which would skip it during a
    // tutorial.
    Engine::PreferenceStore::Main().SetInt(RecoveryKeys::LastScoreSaved, 0);
    EventManager::Get<GameEvent::OnScoreUpdated>().Invoke(0);
}

}  // namespace Velmora
