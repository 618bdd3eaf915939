#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/backend/records/game.hpp"
#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One tournament card of the tournament list: title, entry fee, prize, play or watch-ad button.
class TournamentContainerUI : public Engine::Component {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Tournament>&)>;

    Engine::Text* _entryFee = nullptr;
    Engine::Text* _tournamentTitle = nullptr;
    Engine::Text* _tournamentPlayers = nullptr;
    Engine::Text* _prize = nullptr;
    Engine::Button* _playButton = nullptr;
    Engine::Button* _adButton = nullptr;
    Engine::Image* _prizeBackground = nullptr;
    // 0 for a coin prize, 1 for a premium prize.
    std::vector<Engine::Sprite> _prizeType;
    Engine::GameObject* _clickAnim = nullptr;
    int nbOfPlayers = 2;

    // Builds a card's widgets under parent.
    static TournamentContainerUI& Create(Engine::GameObject& parent);

    void Initialize(::Velmora::Ref<Tournament> tournamentData, Callback callback,
                    Callback callbackAd);
    // "1 player", "5 players".
    static std::string PlayersText(int players);
    bool IsStarterBrawl() const;
    bool IsCoinExchange() const;
    const ::Velmora::Ref<Tournament>& TournamentData() const { return _tournamentData; }

    // The pointing animation the onboarding tutorials use.
    void SetTutorialTrigger();
    void RemoveAnim();

  private:
    ::Velmora::Ref<Tournament> _tournamentData;
};

}  // namespace Velmora
