/*
 * Declares a row that is made with Create and then filled by Initialize, after which it keeps a
 * share of its match and game for callers to read.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "client/backend/records/match.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

class GameSO;
namespace Engine {
class Button;
class GameObject;
class Image;
class SvgImage;
class Text;
}  // namespace Engine

// One match of the results list: game, tournament, age, rank once collected, and a collect
// or leaderboard button (both open the match's leaderboard).
class ResultsContainerUI : public Engine::Component {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<MatchResult>&)>;

    Engine::Image* _background = nullptr;
    Engine::Image* _rankIcon = nullptr;
    Engine::Text* _rankText = nullptr;
    Engine::Text* _templateName = nullptr;
    Engine::Text* _matchDate = nullptr;
    Engine::Text* _gameName = nullptr;
    Engine::SvgImage* _gameLogoArt = nullptr;  // the game's small logo
    // Both buttons occupy the same place; Initialize activates one and hides the other.
    Engine::Button* _collectButton = nullptr;
    Engine::Button* _leaderboardButton = nullptr;
    Engine::GameObject* _clickAnim = nullptr;
    // Shown in place of an age for matches less than a minute old.
    std::string _secondsLS = "Just now";

    static ResultsContainerUI& Create(Engine::GameObject& parent);

    // The default time is taken anew at each call; passing one gives rows a common or fixed clock.
    // Either callback may be empty, and the game may be null.
    void Initialize(
        ::Velmora::Ref<MatchResult> matchResult, std::shared_ptr<GameSO> gameData,
        Callback callbackRedeem, Callback callbackLeaderboard,
        std::chrono::sys_seconds now =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    void SetTutorialTrigger();
    void RemoveAnim();

    const ::Velmora::Ref<MatchResult>& MatchResultData() const { return _matchResult; }
    const std::shared_ptr<GameSO>& GameData() const { return _gameData; }

  private:
    ::Velmora::Ref<MatchResult> _matchResult;
    // May be null when no game fits the match; the name then comes from the match record.
    std::shared_ptr<GameSO> _gameData;
};

}  // namespace Velmora
