#pragma once

#include <memory>
#include <vector>

#include "client/backend/records/game.hpp"
#include "client/ui/screen_base.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class AdDispenser;
class EntryFeePopup;
class FirstGamePopup;
class GameSO;
class GameTutorialPopup;
class TournamentContainerUI;
class TournamentVerificationPopup;
namespace Engine {
class Button;
class GameObject;
class Image;
class SvgImage;
class Text;
}  // namespace Engine

// The chosen game's tournaments, one card per template, and the road from a card to a joined
// match: first premium entry, confirmation, balance check or rewarded ad, join, game scene.
class TournamentSelectionScreen : public ScreenBase {
  public:
    static constexpr const char* CoinExchangeCompletedKey = "coinExchangeCompleted";
    static constexpr const char* StarterBrawlCompletedKey = "starterBrawlCompleted";

    Engine::Image* _gameLogo = nullptr;
    Engine::Text* _gameTitle = nullptr;
    Engine::SvgImage* _gameLogoArt = nullptr;
    Engine::Text* _gameFlavor = nullptr;
    Engine::GameObject* _tournamentContainer = nullptr;
    AdDispenser* _adDispenser = nullptr;
    TournamentVerificationPopup* _tournamentVerificationPopup = nullptr;
    FirstGamePopup* _firstGamePopup = nullptr;
    EntryFeePopup* _entryFeePopup = nullptr;
    Engine::Button* _rulesButton = nullptr;
    GameTutorialPopup* _gameTutorialPopup = nullptr;
    Engine::GameObject* _appTutorial = nullptr;
    Engine::GameObject* _coinExchangeTutorial = nullptr;
    Engine::GameObject* _starterBrawlTutorial = nullptr;

    // Builds the screen, its popups and its ad requester under the menu's canvas.
    static TournamentSelectionScreen& Create(Engine::GameObject& screens,
                                             Engine::GameObject& popupCanvas);

    // What a game button does outside the first run: fills the screen for that game (looked up
    // in the session's game descriptions), changes to it and hides the navigation bar.
    void OpenFor(const GameSO* game);

    using ScreenBase::Initialize;
    void Initialize(std::shared_ptr<GameSO> gameData);
    void DisplayScreen() override;
    void ResetTemplates();

    void OnSelectedTournament(const ::Velmora::Ref<Tournament>& selectedTournament);
    Engine::Task<> OnValidatedTournament(::Velmora::Ref<Tournament> selectedTournament,
                                         bool skipCurrencyCheck);
    void OnRequestAd(const ::Velmora::Ref<Tournament>& selectedTournament);
    void OnAdWatched();

    // The rules button: the chosen game's rules, page by page.
    void DisplayGameTutorial();

    void CheckCoinExchangeTutorial();
    void CheckStarterBrawlTutorial();

    const std::shared_ptr<GameSO>& SelectedGame() const { return _selectedGame; }
    const std::vector<TournamentContainerUI*>& DisplayedTournaments() const {
        return _displayedTournaments;
    }
    // Whether a join is being sent now (tests and the auto-play harness).
    bool IsJoining() const { return _joining; }

    void Awake() override;

  private:
    void BuildCards();
    void StartValidatedTournament(const ::Velmora::Ref<Tournament>& tournament,
                                  bool skipCurrencyCheck);
    void StartOnboardingTutorial(Engine::GameObject* tutorial);
    bool ListsCard(bool (TournamentContainerUI::*is)() const) const;

    std::shared_ptr<GameSO> _selectedGame;
    std::vector<TournamentContainerUI*> _displayedTournaments;
    ::Velmora::Ref<Tournament> _savedAdTournament;
    bool _joining = false;
};

}  // namespace Velmora
