/*
 * Turns a tap on a game button into either a first-match join or the opening of that game's
 * tournaments. Start wires the buttons handed over through SetGameButtons, and each tap ends in
 * OnGameSelected, which asks FirstMatchRoad before it uses the tournament screen. The shared
 * _joining flag lets one join run at a time.
 */
#include "client/meta/selection/game_selection_screen.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/tournaments/tournament_entry.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

// Listeners are added only here, so the button list has to be set before Start; entries lacking a
// button or a game are skipped.
void GameSelectionScreen::Start() {
    for (const GameButton& entry : _gameButtons) {
        if (!entry.button || !entry.game) continue;
        GameSO* game = entry.game;
        entry.button->SetInteractable(game->IsPlayable());
        entry.button->OnClick().AddListener([this, game] { OnGameSelected(game); });
    }
}

void GameSelectionScreen::Awake() {
    SubscribeWhileEnabled<GameEvent::OnOpenLastGame>(this,
                                                     &GameSelectionScreen::OpenTournamentSelection);
}

void GameSelectionScreen::DisplayScreen() {
    ScreenBase::DisplayScreen();
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Game);
}

void GameSelectionScreen::OpenTournamentSelection() {
    TournamentEntry::OpenTournamentSelection(_tournamentSelection);
}

void GameSelectionScreen::OnGameSelected(GameSO* game) {
    if (!game) return;
    // Recorded before the road is chosen, so SelectedGame is right even when no tournament screen
    // is set.
    _selectedGame = game;
    Engine::Log::Info("Game chosen: " + game->GameName());
    if (FirstMatchRoad::Applies()) {
        // A second tap while the first join is on its way would join twice.
        if (*_joining) return;
        // Spawned on the main scheduler, not as a coroutine of this screen, and given its own
        // share of the flag.
        Engine::Scheduler::Main().Spawn(JoinFirstMatch(*game, _joining));
        return;
    }
    if (!_tournamentSelection) {
        Engine::Log::Warning("tournament selection not available yet");
        return;
    }
    _tournamentSelection->OpenFor(game);
}

// The flag is shared so that the join finishes even if the screen goes first.
Engine::Task<> GameSelectionScreen::JoinFirstMatch(GameSO& game, std::shared_ptr<bool> joining) {
    *joining = true;
    // The game is held by reference across this wait, so it must outlive the join. Until the wait
    // ends the flag stays up and further taps are dropped.
    co_await FirstMatchRoad::JoinFirstMatch(game);
    *joining = false;
}

}  // namespace Velmora
