/*
 * Takes a new player from the app tutorial straight into a first match. Applies tells whether this
 * road is open, and JoinFirstMatch stops the app tutorial, asks the server for the match,
 * completes the joined record and requests the game load. The session's tutorial flag changes
 * meaning on the way: it first stands for the app tutorial and afterwards for the tutorial of the
 * chosen game. Both hooks are process-wide and optional, with session state and preferences as the
 * fallback.
 */
#include "client/match/entry/first_match_road.hpp"

#include <utility>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {
namespace {

FirstMatchRoad::TutorialAvailable& Available() {
    static FirstMatchRoad::TutorialAvailable available;
    return available;
}

FirstMatchRoad::AppTutorial& InstalledAppTutorial() {
    static FirstMatchRoad::AppTutorial tutorial;
    return tutorial;
}

// Stops the app tutorial as completed; without an installed one, does to the state what
// stopping it does.
void StopAppTutorial(SessionManager& session) {
    const FirstMatchRoad::AppTutorial& installed = InstalledAppTutorial();
    // Both callbacks are needed to use the installed tutorial. If it is installed but not running,
    // nothing is changed, and the fallback below is not used either.
    if (installed.isRunning && installed.stopAsCompleted) {
        if (installed.isRunning()) installed.stopAsCompleted();
        return;
    }
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    prefs.SetInt(GlobalVariables::AppTutorialCompletedKey, 1);
    prefs.Save();
    session.SetTutorialState(false);
}

bool GameTutorialPending(const GameSO& game) {
    const FirstMatchRoad::TutorialAvailable& available = Available();
    if (!available || !available(game)) return false;
    const std::string& key = game.TutorialCompletedSettingKey();
    // A game without a settings key has nowhere to record completion, so its tutorial is pending
    // each time; with a key, only a stored 1 counts as completed.
    return key.empty() || Engine::PreferenceStore::Main().GetInt(key) != 1;
}

}  // namespace

void FirstMatchRoad::SetAppTutorial(AppTutorial tutorial) {
    InstalledAppTutorial() = std::move(tutorial);
}

void FirstMatchRoad::SetTutorialAvailable(TutorialAvailable available) {
    Available() = std::move(available);
}

bool FirstMatchRoad::IsGameTutorialPending(const GameSO& game) {
    return GameTutorialPending(game);
}

// The installed tutorial's answer wins over the session flag, and without a session the answer is
// false.
bool FirstMatchRoad::Applies() {
    const AppTutorial& installed = InstalledAppTutorial();
    if (installed.isRunning) return installed.isRunning();
    SessionManager* session = SessionManager::Instance();
    return session && session->IsInTutorial();
}

Engine::Task<> FirstMatchRoad::JoinFirstMatch(GameSO& game) {
    SessionManager* session = SessionManager::Instance();
    auto& account = AccountManager::Instance().CurrentAccount;
    // Leaves before the waiting screen is raised, so there is nothing to take down.
    if (!session || !account) co_return;
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
    session->SetFirstMatchState(true);
    StopAppTutorial(*session);
    co_await Engine::NextFrame();
    // Must follow the stop above, whose fallback clears the same flag; set earlier, a pending game
    // tutorial would be lost.
    session->SetTutorialState(GameTutorialPending(game));

    Array<Tournament> templates;
    if (const auto& games = session->Games()) {
        for (const auto& known : *games) {
            if (known && known->game_id == game.IDGame()) {
                templates = known->templates;
                break;
            }
        }
    }
    Ref<JoinMatch> joined =
        co_await DAOMatches::Instance().JoinFirstMatch(account->id, game.IDGame());
    if (joined && joined->state && joined->match) {
        // The description is owned by the scene catalogue, which lives for the whole run.
        joined->match->gameData = std::shared_ptr<const GameSO>(&game, [](const GameSO*) {});
        // The first known template replaces the tournament that came with the reply. For a game
        // not in the session's list, the reply's own tournament is kept.
        if (templates && !templates->empty()) joined->match->tournament = templates->front();
        // Handed over only once game data and tournament are filled in, and before the load event,
        // so the session holds the complete match when loading is requested.
        session->JoinMatch(joined);
        co_await AccountManager::Instance().UpdateAccount(true);
        EventManager::Get<GameEvent::OnLoadGame>().Invoke(&game, true);
    } else {
        Engine::Log::Warning("First match join refused or unanswered");
        // Left set, every later game tap would retry the free join the server refuses.
        session->SetTutorialState(false);
        session->SetFirstMatchState(false);
    }
    // Reached after both a successful and a refused join, so the waiting screen does not stay up
    // after a failure.
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(false);
}

}  // namespace Velmora
