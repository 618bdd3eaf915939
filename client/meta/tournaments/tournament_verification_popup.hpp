#pragma once

#include <functional>
#include <string>

#include "client/backend/records/game.hpp"
#include "client/ui/popup.hpp"

namespace Velmora {

class GameSO;
namespace Engine {
class Button;
class GameObject;
class Image;
class SvgImage;
class Text;
class Toggle;
}  // namespace Engine

// Restates the chosen tournament before paying; can be hidden for good.
class TournamentVerificationPopup : public Popup {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Tournament>&, bool)>;

    Engine::Image* _gameLogo = nullptr;
    Engine::SvgImage* _gameLogoArt = nullptr;  // the game's small logo over the title
    Engine::Text* _tournamentTitle = nullptr;
    Engine::Text* _tournamentPlayers = nullptr;
    Engine::Text* _entryFee = nullptr;
    Engine::Text* _prize = nullptr;
    // The strips holding the fee and the prize, hidden when the tournament has none.
    Engine::GameObject* _entryFeeRow = nullptr;
    Engine::GameObject* _prizeRow = nullptr;
    Engine::Toggle* _hidePopupSetting = nullptr;
    Engine::Button* _confirmButton = nullptr;
    // Taken from the tournament's max_places on each Show; 2 stands only until then.
    int nbOfPlayers = 2;

    static TournamentVerificationPopup& Create(Engine::GameObject& canvas);

    void Show(::Velmora::Ref<Tournament> selectedTournament, const GameSO* selectedGame,
              Callback callback);
    // Runs on the confirm button's click; it passes false as the callback's second argument.
    void ValidateTournament();

  private:
    static void ShowAmount(Engine::Text* amount, Engine::GameObject* row, const std::string& text);

    ::Velmora::Ref<Tournament> _selectedTournament;
    Callback _callback;
};

}  // namespace Velmora
