#include "client/meta/tournaments/tournament_entry.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

using namespace Engine;

namespace {

std::shared_ptr<GameSO> Shared(const GameSO* game) {
    if (SessionManager* session = SessionManager::Instance()) {
        for (const auto& candidate : session->AvailableGames()) {
            if (candidate.get() == game) return candidate;
        }
    }
    return nullptr;
}

}  // namespace

Task<> TournamentEntry::OnGameSelected(const GameSO* game, TournamentSelectionScreen* screen,
                                       std::function<void()> stopAppTutorial) {
    SessionManager* session = SessionManager::Instance();
    if (!game || !session) co_return;
    if (!session->IsInTutorial()) {
        if (screen) screen->OpenFor(game);
        co_return;
    }
    co_await JoinFirstMatch(Shared(game), std::move(stopAppTutorial));
}

Task<> TournamentEntry::JoinFirstMatch(std::shared_ptr<GameSO> game,
                                       std::function<void()> stopAppTutorial) {
    SessionManager* session = SessionManager::Instance();
    if (!game || !session) co_return;
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
    session->SetFirstMatchState(true);
    if (stopAppTutorial) stopAppTutorial();
    co_await NextFrame();
    const std::string& key = game->TutorialCompletedSettingKey();
    session->SetTutorialState(key.empty() || PreferenceStore::Main().GetInt(key, 0) != 1);

    ::Velmora::Ref<Tournament> firstTemplate;
    if (const auto& games = session->Games()) {
        for (const auto& record : *games) {
            if (record && record->game_id == game->IDGame() && record->templates &&
                !record->templates->empty()) {
                firstTemplate = record->templates->front();
            }
        }
    }
    const auto& account = AccountManager::Instance().CurrentAccount;
    ::Velmora::Ref<JoinMatch> reply =
        co_await DAOMatches::Instance().JoinFirstMatch(account ? account->id : 0, game->IDGame());
    // A refused first match shows nothing: the app tutorial stays stopped, the flag set.
    if (reply && reply->state && reply->match) {
        reply->match->gameData = game;
        reply->match->tournament = firstTemplate;
        session->JoinMatch(reply);
        Scheduler::Main().Spawn(AccountManager::Instance().UpdateAccount(true));
        EventManager::Get<GameEvent::OnLoadGame>().Invoke(game.get(), true);
    }
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

void TournamentEntry::OpenTournamentSelection(TournamentSelectionScreen* screen) {
    SessionManager* session = SessionManager::Instance();
    if (!session || !screen) return;
    const auto& joined = session->MatchData();
    if (joined && joined->match && joined->match->gameData) {
        screen->OpenFor(joined->match->gameData.get());
    }
    session->ResetMatchData();
}

}  // namespace Velmora
