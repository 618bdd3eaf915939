/*
 * Maps event ids to payload types at compile time. The general GameEventShape is only declared;
 * each specialisation in the table inherits a Channel type from one of the shapes in
 * GameEventShapes, and GameEventChannel reads it back. A new event needs its own line in the
 * table, because an id without one does not compile when its channel is asked for. Changing a line
 * changes what raisers must pass and handlers must accept.
 */
#pragma once

#include <string>
#include <tuple>

#include "client/core/events/event_payload_types.hpp"
#include "client/core/events/game_event.hpp"
#include "client/core/types/navigation_state.hpp"
#include "client/core/types/quest_data.hpp"
#include "client/core/types/quest_type.hpp"
#include "client/core/types/wait_for_action.hpp"
#include "engine/events/event.hpp"

namespace Velmora {

// The payload shape of every channel: GameEventChannel<Id> is the Event type
// that id must be used with. EventManager::Get<Id>() returns exactly that type,
// so a caller cannot ask for a channel with the wrong shape by accident.
// Object payloads are pointers (null means "none": an OnStartTutorial without a
// game, an OnMusicPlayRequested without a configuration). A string payload
// reaches handlers as const std::string&; everything else by value.
template <GameEvent Id>
struct GameEventShape;

// Resolves through the specialisation's base: OnAddScore leads to TextAndInteger, that to
// Of<std::string, int>, and the result is Engine::Event<std::string, int>.
template <GameEvent Id>
using GameEventChannel = typename GameEventShape<Id>::Channel;

namespace GameEventShapes {

// Wraps a payload list in a type that a specialisation can inherit from. It only names the Event
// type, so using a shape creates no channel.
template <class... Payload>
struct Of {
    using Channel = Engine::Event<Payload...>;
};

using None = Of<>;
using Flag = Of<bool>;
using Scene = Of<GameSceneSO*>;
using SceneAndFlag = Of<GameSceneSO*, bool>;
using Game = Of<GameSO*>;
using Integer = Of<int>;
using Seconds = Of<float>;
using TextAndFloat = Of<std::string, float>;
using TextAndInteger = Of<std::string, int>;
using Cue = Of<AudioCueSO*>;
using CueAndConfiguration = Of<AudioCueSO*, AudioConfiguration*>;

}  // namespace GameEventShapes

// clang-format off
template <> struct GameEventShape<GameEvent::OnSceneReady> : GameEventShapes::Scene {};
// The bool has no name in the type, so its meaning is an agreement between raiser and handlers
// that the compiler cannot check. The same goes for the other events with a flag.
template <> struct GameEventShape<GameEvent::OnLoadMenu> : GameEventShapes::SceneAndFlag {};
template <> struct GameEventShape<GameEvent::OnLoadGame> : GameEventShapes::SceneAndFlag {};
// An empty payload still gives a proper channel type, Engine::Event<>, which is raised without
// arguments.
template <> struct GameEventShape<GameEvent::OnColdStartup> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnToggleLoadingScreen> : GameEventShapes::SceneAndFlag {};
template <> struct GameEventShape<GameEvent::OnToggleWaitingScreen> : GameEventShapes::Flag {};
template <> struct GameEventShape<GameEvent::OnToggleLoadingBar> : GameEventShapes::Flag {};
// Carries the enum itself and not an int, so a bare number does not convert to it.
template <> struct GameEventShape<GameEvent::OnSetNavigationState> : GameEventShapes::Of<NavigationState> {};
template <> struct GameEventShape<GameEvent::OnVerificationConfirmed> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnUpdateAvatar> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnCurrencyOverrideSort> : GameEventShapes::Flag {};
template <> struct GameEventShape<GameEvent::OnRedeemMatch> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnRedeemQuest> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnAccountMatchesUpdated> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnActiveQuestsUpdated> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnAccountTemplatesUpdated> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnReloadProducts> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnOpenLastGame> : GameEventShapes::None {};
// Account is only forward-declared here, which is enough for a pointer; a handler that reads its
// members must include the definition.
template <> struct GameEventShape<GameEvent::OnAccountUpdated> : GameEventShapes::Of<Account*> {};
template <> struct GameEventShape<GameEvent::OnRequestCreationGuest> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnSignin> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnLogout> : GameEventShapes::None {};
// The start names the game but OnEndGame has no payload, so a handler of the end must know the
// game from elsewhere.
template <> struct GameEventShape<GameEvent::OnStartGame> : GameEventShapes::Game {};
template <> struct GameEventShape<GameEvent::OnEndGame> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnDisplayFinalScore> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::ToggleInputs> : GameEventShapes::Flag {};
template <> struct GameEventShape<GameEvent::ResetScore> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::ResetGame> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::RetrySavingMatch> : GameEventShapes::None {};
// The starting events name a game, while OnStopTimer and OnEndTimer carry nothing to say whose
// timer they concern.
template <> struct GameEventShape<GameEvent::OnStartTimer> : GameEventShapes::Game {};
template <> struct GameEventShape<GameEvent::OnStopTimer> : GameEventShapes::None {};
// Handlers get the text by reference, so one that needs it after the call must keep a copy.
template <> struct GameEventShape<GameEvent::OnCurrentTimerState> : GameEventShapes::TextAndFloat {};
template <> struct GameEventShape<GameEvent::OnEndTimer> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnAddTimer> : GameEventShapes::Seconds {};
template <> struct GameEventShape<GameEvent::OnForceDisplayTimer> : GameEventShapes::Game {};
template <> struct GameEventShape<GameEvent::OnStartInitialTimer> : GameEventShapes::Game {};
// Text comes first, then the number. The two types do not convert into each other, so swapped
// arguments fail to compile.
template <> struct GameEventShape<GameEvent::OnAddScore> : GameEventShapes::TextAndInteger {};
template <> struct GameEventShape<GameEvent::OnScoreUpdated> : GameEventShapes::Integer {};
// Has no number of its own; ForceUpdateScore is the event that carries one.
template <> struct GameEventShape<GameEvent::RequestForceUpdateScore> : GameEventShapes::None {};
// Same shape as OnScoreUpdated, so a handler subscribed to the wrong one of the two still
// compiles.
template <> struct GameEventShape<GameEvent::ForceUpdateScore> : GameEventShapes::Integer {};
// The pair travels as one tuple, so a handler takes a single argument and unpacks it. Both
// elements have the same type, so the compiler will not notice a swap; keep the order equal on
// both sides.
template <> struct GameEventShape<GameEvent::OnBubbleLaunchedStopped> : GameEventShapes::Of<std::tuple<Bubble::Bubble*, Bubble::Bubble*>> {};
template <> struct GameEventShape<GameEvent::OnColorRemoved> : GameEventShapes::Integer {};
template <> struct GameEventShape<GameEvent::CheckSeparatedBalls> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnGrounded> : GameEventShapes::None {};
// Seconds is only an alias for a single float, so sharing it with OnAddTimer puts no unit on this
// value.
template <> struct GameEventShape<GameEvent::OnChangedLane> : GameEventShapes::Seconds {};
template <> struct GameEventShape<GameEvent::OnSlowDown> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnSoftSlowDown> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnToggleMovement> : GameEventShapes::Flag {};
template <> struct GameEventShape<GameEvent::OnBumper> : GameEventShapes::Flag {};
template <> struct GameEventShape<GameEvent::OnCoinCollected> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnToggleTunnelCamera> : GameEventShapes::Flag {};
// The payload is a whole number: 1.5 converted to it becomes 1.
template <> struct GameEventShape<GameEvent::OnActivateMultiplier> : GameEventShapes::Integer {};
template <> struct GameEventShape<GameEvent::OnPlayerMoveable> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::TestHighlight> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnStartTutorial> : GameEventShapes::Game {};
template <> struct GameEventShape<GameEvent::OnTutorialAction> : GameEventShapes::Of<WaitForAction> {};
template <> struct GameEventShape<GameEvent::OnEndTutorial> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::SkipTutorial> : GameEventShapes::Flag {};
// One tuple argument again, here with three different types. QuestData is held in it by value,
// which takes the full definition included above and not just a forward declaration.
template <> struct GameEventShape<GameEvent::TrackQuest> : GameEventShapes::Of<std::tuple<QuestType, QuestData, int>> {};
template <> struct GameEventShape<GameEvent::OnMusicPlayRequested> : GameEventShapes::CueAndConfiguration {};
template <> struct GameEventShape<GameEvent::OnMusicStopRequested> : GameEventShapes::None {};
template <> struct GameEventShape<GameEvent::OnSFXPlayRequested> : GameEventShapes::CueAndConfiguration {};
// Stopping an effect names its cue, whereas OnMusicStopRequested has no payload and cannot single
// one out.
template <> struct GameEventShape<GameEvent::OnSFXStopRequested> : GameEventShapes::Cue {};
template <> struct GameEventShape<GameEvent::OnSFXFinished> : GameEventShapes::None {};
// A raw pointer keeps nothing alive, so a handler that stores the emitter has to see to its
// lifetime itself.
template <> struct GameEventShape<GameEvent::OnSoundFinishedPlaying> : GameEventShapes::Of<SoundEmitter*> {};
// Belongs to the last id: event_manager.cpp compares OnSetAudioVolume with kGameEventCount - 1. If
// another event becomes the last, that assertion has to name it instead.
template <> struct GameEventShape<GameEvent::OnSetAudioVolume> : GameEventShapes::TextAndFloat {};
// clang-format on

}  // namespace Velmora
