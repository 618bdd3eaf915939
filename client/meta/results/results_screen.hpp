#pragma once

#include <memory>
#include <vector>

#include "client/backend/records/match.hpp"
#include "client/ui/screen_base.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;
class LeaderboardPopup;
class ResultsContainerUI;
namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

// The player's matches in three groups (new results to collect, pending, past) with a
// collect-all button.
class ResultsScreen : public ScreenBase {
  public:
    static constexpr const char* CollectAllError =
        "Something went wrong when redeeming match rewards";

    Engine::GameObject* _scrollContainer = nullptr;
    Engine::GameObject* _resultsContainer = nullptr;
    Engine::GameObject* _errorContainer = nullptr;
    Engine::Button* _collectAllButton = nullptr;
    LeaderboardPopup* _leaderboardPopup = nullptr;
    // Indexed by MatchResult::GetGameDataID; the session's game descriptions when empty.
    std::vector<std::shared_ptr<GameSO>> _availableGames;

    static ResultsScreen& Create(Engine::GameObject& screens, Engine::GameObject& popupCanvas);

    void DisplayScreen() override;
    // Builds the rows from the session's match list, once until the next reload.
    void DisplayMatches();
    void ReloadMatchDisplay();
    void OnCollectAll();
    void DisplayMatchLeaderboard(const ::Velmora::Ref<MatchResult>& matchResult);
    void RefreshResultsData(const ::Velmora::Ref<MatchResult>& response);

    const std::vector<ResultsContainerUI*>& DisplayedMatches() const { return _displayedMatch; }
    // The header objects of the three groups (new results, pending, past matches).
    Engine::GameObject* GroupHeader(int group) const { return _headers[group]; }
    bool CollectAllHasSoft() const { return _collectAllHasSoft; }
    bool CollectAllHasHard() const { return _collectAllHasHard; }

    void Awake() override;

  private:
    Engine::Task<> SetCollectAllButton();
    Engine::Task<> RefreshMatchList();
    Engine::Task<> CollectAll();
    std::shared_ptr<GameSO> GameFor(const MatchResult& match) const;

    std::vector<ResultsContainerUI*> _displayedMatch;
    Engine::GameObject* _headers[3] = {nullptr, nullptr, nullptr};
    bool _matchDisplayed = false;
    bool _collectAllDisplayed = false;
    bool _collectAllWired = false;
    bool _collectAllHasSoft = false;
    bool _collectAllHasHard = false;
};

}  // namespace Velmora
