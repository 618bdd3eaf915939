#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/backend/records/match.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class GameSO;
class RankingContainerUI;
class WinCelebration;
namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One match as a ranked list: after the match (ranked on the device from the join reply) or
// from the results list (ranked by the backend). Opening it once the match is over redeems
// its prize.
class LeaderboardPopup : public Popup {
  public:
    Engine::GameObject* _rankingContainer = nullptr;
    Engine::Text* _gameName = nullptr;
    Engine::GameObject* _waitingContainer = nullptr;
    Engine::GameObject* _placementContainer = nullptr;
    Engine::GameObject* _winContainer = nullptr;
    Engine::GameObject* _winHighlight = nullptr;
    Engine::Image* _rankIcon = nullptr;
    Engine::Text* _rankText = nullptr;
    Engine::Text* _prize = nullptr;
    WinCelebration* _winVFX = nullptr;
    AudioCueSO* _winSFX = nullptr;
    Engine::GameObject* _loseContainer = nullptr;
    Engine::Text* _losePlacement = nullptr;
    Engine::Text* _placementTitle = nullptr;
    Engine::Button* _closeButton = nullptr;
    std::string _winDesc = "You won!";
    std::string _loseDesc = "Better luck next time!";
    float _delayStep = 0.05f;

    static LeaderboardPopup& Create(Engine::GameObject& canvas);

    Engine::Task<> ShowAfterMatch(::Velmora::Ref<JoinMatch> joinMatch, int totalScore,
                                  std::function<void()> returnCallback);
    Engine::Task<> Show(::Velmora::Ref<MatchResult> match, const GameSO* gameData);
    void Hide() override;
    // Leaves the after-match popup: hides it and runs the return action once.
    void TriggerReturnCallback();

    const std::vector<RankingContainerUI*>& PlayersDisplayed() const { return _playersDisplayed; }
    bool IsRewardRedeemAndFinished() const { return _isRewardRedeemAndFinished; }
    const ::Velmora::Ref<MatchResult>& CurrentMatch() const { return _currentMatch; }

  private:
    void ClearRows();
    void StartRowAnimations();
    void SetHeader(bool isMatchOver, const GameSO* game);
    void AddRows(const RefList<Ranking>& rankings, int places, bool isMatchOver, int ownId);
    void SetGamePlacement(const Ranking& ranking, int rank, bool isMatchOver);
    Engine::Task<> CheckRedeemMatch(::Velmora::Ref<MatchResult> match);
    Engine::Task<> RedeemAfterMatch(int matchID);

    ::Velmora::Ref<MatchResult> _currentMatch;
    bool winCelebrated_ = false;
    ::Velmora::Ref<JoinMatch> _currentJoinMatch;
    std::vector<RankingContainerUI*> _playersDisplayed;
    std::function<void()> _returnCallback;
    bool _isRewardRedeemAndFinished = false;
};

}  // namespace Velmora
