#pragma once

#include <map>
#include <optional>
#include <vector>

#include "client/backend/records/records.hpp"
#include "client/core/scenes/game_so.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The one process-wide holder of what the backend sent at start-up and of the
// match being played. Screens read these caches instead of asking again.
class SessionManager : public Engine::Component {
  public:
    static SessionManager* Instance() { return instance_.Get(); }

    // The four game descriptions: match-3, runner, bubble shooter, solitaire.
    void SetAvailableGames(std::vector<std::shared_ptr<GameSO>> games) {
        _availableGames = std::move(games);
    }
    const std::vector<std::shared_ptr<GameSO>>& AvailableGames() const { return _availableGames; }

    Engine::Task<> ParseStartupData(::Velmora::Ref<StartupData> data);
    void SetServerGameData();
    void SetAccountMatches(Array<MatchResult> matches);
    void SetActiveQuests(Array<Quest> quests);
    void SetUpdatedGames(Array<Game> games);
    void AddOwnedCosmetic(::Velmora::Ref<Cosmetic> cosmetic);
    void AddOwnedCosmetics(const RefList<Cosmetic>& cosmetics);
    void ClearCosmetics();
    // A sign-up or log-in reply's lists replace the session's (an absent list is empty).
    void SetCosmetics(const Array<Cosmetic>& owned, const Array<Cosmetic>& equipped);

    void JoinMatch(::Velmora::Ref<::Velmora::JoinMatch> joinMatch);
    // The joined match's seed, else a fresh draw from 0 to 999.
    int GetMatchSeed() const;
    void ResetMatchData() { _matchData.reset(); }
    // Fire-and-forget; the save completes later even if the game scene is gone. Only a save
    // the backend answered marks the match saved and clears "LastMatchOngoing" (both only
    // for the match it was sent for); one without an answer stays pending for a retry.
    void SaveMatch(int totalScore, float gameDuration,
                   std::optional<RefList<QuestDetails>> trackedQuests);
    // Applies the level and experience of a save reply whose state is true and whose level is
    // at least 1; other replies change nothing.
    void GetSaveMatchRewards(const ::Velmora::SaveMatch& saveMatch);

    void SetTutorialState(bool state) { _isInTutorial = state; }
    void SetFirstMatchState(bool state) { _isInFirstMatch = state; }
    void SetSessionReady() { _isSessionReady = true; }
    void SetCurrentTimer(float seconds) { _currentTimer = seconds < 0 ? 0 : seconds; }

    const Array<Game>& Games() const { return _games; }
    const Array<VelmoraProduct>& Products() const { return _products; }
    void SetProducts(Array<VelmoraProduct> products) { _products = std::move(products); }
    const Array<Cosmetic>& Cosmetics() const { return _cosmetics; }
    const Array<Level>& Levels() const { return _levels; }
    const Array<Quest>& Quests() const { return _quests; }
    const ::Velmora::Ref<GlobalValues>& GlobalValuesData() const { return _globalValues; }
    RefList<Cosmetic>& EquippedCosmetics() { return _equippedCosmetics; }
    RefList<Cosmetic>& OwnedCosmetics() { return _ownedCosmetics; }
    const Array<MatchResult>& CurrentAccountMatches() const { return _currentAccountMatches; }
    const Array<Quest>& ActiveQuests() const { return _activeQuests; }
    const ::Velmora::Ref<::Velmora::JoinMatch>& MatchData() const { return _matchData; }
    float CurrentTimer() const { return _currentTimer; }
    bool IsInTutorial() const { return _isInTutorial; }
    bool IsInFirstMatch() const { return _isInFirstMatch; }
    bool IsSessionReady() const { return _isSessionReady; }
    bool ProcessingSavingMatch() const { return _processingSavingMatch; }
    bool IsMatchSaved() const { return _isMatchSaved; }
    // A save sent for the joined match has not ended yet (it may be waiting for the network).
    bool IsSaveInFlight() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    static Engine::Task<> SendSave(int accountID, int matchID, int totalScore, float gameDuration,
                                   std::optional<RefList<QuestDetails>> trackedQuests);
    static void ClearOngoingRecord(int matchID);
    static void ShowSaveNotice(const ::Velmora::SaveMatch* reply);
    bool IsCurrentMatch(int matchID) const;

    // Saves sent and not ended yet, per match id.
    static std::map<int, int>& SavesInFlight();

    static Engine::SceneSingleton<SessionManager> instance_;

    std::vector<std::shared_ptr<GameSO>> _availableGames;
    Array<Game> _games;
    Array<VelmoraProduct> _products;
    Array<Cosmetic> _cosmetics;
    Array<Level> _levels;
    Array<Quest> _quests;
    ::Velmora::Ref<GlobalValues> _globalValues;
    RefList<Cosmetic> _equippedCosmetics;
    RefList<Cosmetic> _ownedCosmetics;
    Array<MatchResult> _currentAccountMatches;
    Array<Quest> _activeQuests;
    ::Velmora::Ref<::Velmora::JoinMatch> _matchData;
    float _currentTimer = 0.0f;
    bool _isInTutorial = false;
    bool _isInFirstMatch = false;
    bool _isSessionReady = false;
    bool _processingSavingMatch = false;
    bool _isMatchSaved = false;
};

}  // namespace Velmora
