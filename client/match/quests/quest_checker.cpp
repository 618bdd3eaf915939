/*
 * Adds up reported progress per pair of quest type and data, and mirrors the totals as JSON in the
 * preference store. GetQuestDetails builds the list for both the stored copy and the match save,
 * so the two agree. OnStartGame has to supply the game first: earlier reports are added up, but
 * the list stays empty until the game is known.
 */
#include "client/match/quests/quest_checker.hpp"

#include <algorithm>
#include <string>

#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/utils/enum_utils.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "engine/prefs/preference_store.hpp"

namespace Velmora {

void QuestChecker::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &QuestChecker::SaveGameData);
    SubscribeWhileEnabled<GameEvent::TrackQuest>(this, &QuestChecker::UpdateTrackedQuest);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &QuestChecker::ResetTrackers);
    // Drops the progress stored by an earlier match, so it cannot be credited to this one.
    Engine::PreferenceStore::Main().DeleteKey(RecoveryKeys::LastQuestDetailsSaved);
    RecoveryPreferences::SaveNow();
}

void QuestChecker::SaveGameData(GameSO* game) {
    _gameData = game;
}

void QuestChecker::UpdateTrackedQuest(std::tuple<QuestType, QuestData, int> progress) {
    const auto [type, data, amount] = progress;
    const QuestKey key{type, data};
    // A linear search over a vector keeps the order of first reports: amounts 2 for A, 1 for B and
    // 3 for A give A 5, then B 1.
    auto it = std::find_if(_questDetails.begin(), _questDetails.end(),
                           [&key](const auto& entry) { return entry.first == key; });
    if (it != _questDetails.end()) {
        it->second += amount;
    } else {
        _questDetails.emplace_back(key, amount);
    }
    Engine::PreferenceStore::Main().SetString(RecoveryKeys::LastQuestDetailsSaved,
                                              WriteJson(GetQuestDetails()));
    RecoveryPreferences::SaveRunningValues();
}

// The stored progress goes with the map: a kill before the next report must not credit what
// was counted before the reset (the in-game tutorial's moves).
void QuestChecker::ResetTrackers() {
    _questDetails.clear();
    // Stores an empty JSON list, where Awake removes the key.
    Engine::PreferenceStore::Main().SetString(RecoveryKeys::LastQuestDetailsSaved, "[]");
    RecoveryPreferences::SaveNow();
}

int QuestChecker::ProgressOf(QuestType type, QuestData data) const {
    const QuestKey key{type, data};
    auto it = std::find_if(_questDetails.begin(), _questDetails.end(),
                           [&key](const auto& entry) { return entry.first == key; });
    return it == _questDetails.end() ? 0 : it->second;
}

// Builds new objects on each call, so later reports do not alter a list already handed to a save.
RefList<QuestDetails> QuestChecker::GetQuestDetails() const {
    RefList<QuestDetails> details;
    if (!_gameData) return details;
    const int gameId = _gameData->IDGame();
    for (const auto& [key, progress] : _questDetails) {
        details.push_back(std::make_shared<QuestDetails>(
            QuestDetails::Make(gameId, EnumUtils::GetDescription(key.first),
                               EnumUtils::GetDescription(key.second), progress)));
    }
    return details;
}

}  // namespace Velmora
