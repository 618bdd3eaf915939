/*
 * Bus handlers take one match from a ready scene to a saved result. OnGameSceneReady stores the
 * scene and runs StartSceneSteps, which hands over to the tutorial or records, seeds and announces
 * the match; the end of a tutorial leads back to the same steps, through a scene reload or
 * directly. An end goes through OnEndGame and its coroutine into SendSave, which retries share.
 * The two flags keep the order: an end is accepted between _gameStarted and _hasGameEnded, a retry
 * once the second is set.
 */
#include "client/match/lifecycle/game_manager.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/scenes/scene_loader.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "client/match/quests/quest_checker.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/timer/timer_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {
namespace {

// How long the loading screen stays up after a tutorial when the scene cannot be reloaded and the
// match starts in place.
constexpr double kTutorialResetSeconds = 2.0;

// A game may leave an event token empty; nothing is tracked for it then.
void Track(const std::string& token) {
    if (!token.empty()) MatchSession::Current().TrackEvent(token);
}

// The function-local static is built on first use, so a resolver can be installed during static
// initialisation whatever the order of the translation units.
GameManager::MusicCueResolver& Resolver() {
    static GameManager::MusicCueResolver resolver;
    return resolver;
}

// Calling an empty std::function throws, so the resolver is tested before the call; a null result
// makes StartSceneSteps skip the music request.
AudioCueSO* ResolveMusic(const std::string& name) {
    const GameManager::MusicCueResolver& resolver = Resolver();
    return name.empty() || !resolver ? nullptr : resolver(name);
}

}  // namespace

void GameManager::SetMusicCueResolver(MusicCueResolver resolver) {
    Resolver() = std::move(resolver);
}

// The pointers are borrowed and may be null: SendSave then falls back to a score of 0, a duration
// of 0 or an empty quest list, and the button is left alone.
void GameManager::SetReferences(ScoringManager* scoring, TimerManager* timer, QuestChecker* quests,
                                Engine::Button* giveUpButton) {
    _scoringManager = scoring;
    _timerManager = timer;
    _questChecker = quests;
    _giveUpButton = giveUpButton;
}

void GameManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnSceneReady>(this, &GameManager::OnGameSceneReady);
    SubscribeWhileEnabled<GameEvent::OnEndTimer>(this, &GameManager::OnTimerEnd);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &GameManager::OnEndGame);
    SubscribeWhileEnabled<GameEvent::OnEndTutorial>(this, &GameManager::OnEndTutorial);
    SubscribeWhileEnabled<GameEvent::RetrySavingMatch>(this, &GameManager::RetrySavingMatch);
}

// Without match data each call draws again from the shared generator and so advances it. A caller
// that needs one seed in several places must keep the result, as StartSceneSteps does.
int GameManager::GetMatchSeed() const {
    const JoinMatch* match = MatchSession::Current().MatchData();
    if (match && match->match) return match->match->match_seed;
    return Engine::SharedRandom::RangeInt(0, 1000);
}

void GameManager::OnGameSceneReady(GameSceneSO* scene) {
    GameSO* game = dynamic_cast<GameSO*>(scene);
    if (!game) return;  // a menu or another scene: not ours
    _currentScene = scene;
    _currentGameData = game;
    StartSceneSteps();
}

void GameManager::StartSceneSteps() {
    GameSO* game = _currentGameData;
    MatchSession& session = MatchSession::Current();
    if (AudioCueSO* music = ResolveMusic(game->MusicLoop())) {
        EventManager::Get<GameEvent::OnMusicPlayRequested>().Invoke(music, nullptr);
    }
    // Written ahead of the tutorial branch, so a joined match counts as ongoing even if the app is
    // closed during its tutorial. Without match data the stored keys stay untouched.
    if (const JoinMatch* match = session.MatchData(); match && match->match) {
        Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
        prefs.SetInt(RecoveryKeys::LastMatchOngoing, 1);
        prefs.SetInt(RecoveryKeys::LastMatchID, match->match->match_id);
        // A kill before the clock runs must not send the previous match's duration.
        prefs.SetFloat(RecoveryKeys::LastMatchDuration, 0.0f);
        RecoveryPreferences::SaveNow();
    }
    // The tutorial branch leaves the recorder, the generator and _gameStarted alone, so OnEndGame
    // turns away ends raised meanwhile. The match begins on a later pass, once the session is no
    // longer in the tutorial.
    if (session.IsInTutorial()) {
        EventManager::Get<GameEvent::OnStartTutorial>().Invoke(game);
        EventManager::Get<GameEvent::OnForceDisplayTimer>().Invoke(game);
        return;
    }
    Track(game->GameModeStartEvent());
    const int seed = GetMatchSeed();
    const JoinMatch* joined = session.MatchData();
    const int matchId = joined && joined->match ? joined->match->match_id : 0;
    Replay::MatchRecorder::Main().Begin(*game, static_cast<std::uint32_t>(seed), matchId);
    // Must follow GetMatchSeed, whose fallback draws from this same generator, and directly
    // precede OnStartGame: an extra draw in between would shift the numbers the game builds its
    // playfield from.
    Engine::SharedRandom::Seed(seed);
    EventManager::Get<GameEvent::OnStartGame>().Invoke(game);
    EventManager::Get<GameEvent::OnForceDisplayTimer>().Invoke(game);
    // Set after the start events, so OnEndGame refuses an end raised before this point.
    _gameStarted = true;
    SetGiveUpInteractable(true);
}

// Raised on the bus instead of calling OnEndGame directly, so that other listeners, such as
// PauseManager, learn of the end too.
void GameManager::OnTimerEnd() {
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
}

// Only a real match that is still running ends: a second delivery (a give-up during
// the no-more-moves popup, two sources in one frame) or one raised in a tutorial
// must not send another save.
void GameManager::OnEndGame() {
    if (!_gameStarted || _hasGameEnded || MatchSession::Current().IsInTutorial()) return;
    StartCoroutine(EndGameRoutine());
}

Engine::Task<> GameManager::EndGameRoutine() {
    SetGiveUpInteractable(false);
    // Set before the events below, so an end raised by one of their listeners is refused.
    _hasGameEnded = true;
    Track(_currentGameData->GameModeEndEvent());
    EventManager::Get<GameEvent::OnStopTimer>().Invoke();
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    EventManager::Get<GameEvent::OnDisplayFinalScore>().Invoke();
    // Score and duration are read a frame after the stop and final-score events, so what listeners
    // still change in that frame is part of the save.
    co_await Engine::NextFrame();
    SendSave();
}

// Retries only resend a finished match: before the end there is no result to save.
void GameManager::RetrySavingMatch() {
    if (!_hasGameEnded) return;
    SendSave();
}

void GameManager::SendSave() {
    MatchSession& session = MatchSession::Current();
    const JoinMatch* match = session.MatchData();
    // Without a joined match there is nothing to send, and saveRequests_ does not grow.
    if (!match || !match->match) return;
    const int total = _scoringManager ? _scoringManager->TotalScore() : 0;
    const float duration = _timerManager ? _timerManager->GameDuration() : 0.0f;
    RefList<QuestDetails> quests =
        _questChecker ? _questChecker->GetQuestDetails() : RefList<QuestDetails>{};
    ++saveRequests_;
    Replay::MatchRecorder::Main().Stop();
    session.SaveMatch(total, duration, std::move(quests));
}

void GameManager::OnEndTutorial() {
    StartCoroutine(EndTutorialRoutine());
}

// The loading screen goes up a frame before the resets, so they happen behind it. ResetGame also
// makes QuestChecker drop what the tutorial counted.
Engine::Task<> GameManager::EndTutorialRoutine() {
    EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(_currentScene, true);
    co_await Engine::NextFrame();
    EventManager::Get<GameEvent::ResetScore>().Invoke();
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    if (_currentScene && Engine::World::FindObjectOfType<SceneLoader>()) {
        // The scored match starts in a freshly loaded game scene dealt from the match's seed,
        // as its re-play does: nothing the tutorial left behind (pooled objects, bodies and
        // their order) reaches it. The new scene's ready starts the match.
        Engine::SharedRandom::Seed(GetMatchSeed());
        EventManager::Get<GameEvent::OnLoadGame>().Invoke(_currentScene, true);
        co_return;
    }
    co_await Engine::RealSeconds(kTutorialResetSeconds);
    EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(_currentScene, false);
    StartSceneSteps();
}

void GameManager::ToggleGame(bool state) {
    ToggleTimeScale(state);
    ToggleInputs(state);
}

// Resuming sets the scale to 1, not to whatever it was before the freeze.
void GameManager::ToggleTimeScale(bool state) {
    Engine::Time::SetTimeScale(state ? 1.0f : 0.0f);
}

void GameManager::ToggleInputs(bool state) {
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(state);
}

// OnEndGame ignores the event in a tutorial or after the end, but the quit is still tracked if a
// game scene has been ready.
void GameManager::LeaveGame() {
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    if (_currentGameData) Track(_currentGameData->GameQuitEvent());
}

void GameManager::SetGiveUpInteractable(bool interactable) {
    if (_giveUpButton) _giveUpButton->SetInteractable(interactable);
}

}  // namespace Velmora
