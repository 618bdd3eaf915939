#pragma once

#include "client/backend/records/match.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

class AvatarPreview;
namespace Engine {
class GameObject;
class Image;
class OpacityGroup;
class Text;
}  // namespace Engine

// One place of a leaderboard: a ranked player or a free place still waiting for one.
class RankingContainerUI : public Engine::Component {
  public:
    static constexpr const char* PlayingText =
        "<size=43><font=\"Super Carnival SDF\">Playing</font></size>";

    Engine::OpacityGroup* _rankCG = nullptr;
    float _fadeInDuration = 0.3f;
    Engine::Text* _rankText = nullptr;
    Engine::Text* _username = nullptr;
    Engine::Text* _score = nullptr;
    Engine::Text* _prize = nullptr;
    Engine::Image* _background = nullptr;
    Engine::Image* _rankIcon = nullptr;
    AvatarPreview* _avatarPreview = nullptr;
    Engine::GameObject* _waitingIcon = nullptr;
    Engine::GameObject* _infoContainer = nullptr;
    Engine::GameObject* _waitContainer = nullptr;
    // 0 own row, 1 other players, 2 waiting or still playing; from the theme in Create.
    Engine::Color _textColors[3]{};
    // Row background while the match is ongoing (0) and once over (1); from the theme.
    Engine::Color _rankingBackground[2]{};

    static RankingContainerUI& Create(Engine::GameObject& parent);

    void Initialize(const ::Velmora::Ref<Ranking>& ranking, int rank);
    void InitializeWaiting(int rank);
    void ToggleOwnRanking(bool state);
    void SetBackground(bool isMatchOver);
    // Fades the row in after delay + 0.2 s of real time.
    void StartDisplayAnimation(float delay);
    void OnDestroy() override;

    const ::Velmora::Ref<Ranking>& RankingData() const { return _ranking; }
    int Rank() const { return _rank; }
    bool IsWaiting() const { return _isWaiting; }
    bool IsStillPlaying() const;

  private:
    void SetRank(int rank);
    void SetTextColour(const Engine::Color& colour);

    ::Velmora::Ref<Ranking> _ranking;
    int _rank = 0;
    bool _isWaiting = false;
};

}  // namespace Velmora
