/*
 * Plays the running bubble tutorial by injecting touches where its hand points. Update finds the
 * current step, waits until the text is typed out and CanAct reports the board at rest, then sends
 * the gesture the step waits for. Each gesture moves nextAt_ forward, which CanAct checks before
 * the next one.
 */
#include "client/games/bubble/tutorial/bubble_tutorial_player.hpp"

#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/tutorial/bubble_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/touch_blocker.hpp"

namespace Velmora::Bubble {

void BubbleTutorialPlayer::AttachToRunningGame() {
    BubbleManager* manager = BubbleManager::Instance();
    // An existing player makes a second call do nothing, so touches are not doubled.
    if (!manager || manager->GetGameObject().GetComponent<BubbleTutorialPlayer>()) return;
    manager->GetGameObject().AddComponent<BubbleTutorialPlayer>();
}

bool BubbleTutorialPlayer::CanAct() const {
    BubbleManager* manager = BubbleManager::Instance();
    // Unscaled time keeps the spacing the same when game time is slowed or paused.
    if (!manager || !manager->IsReady || Engine::TouchBlocker::IsBlocked() || !injector_.IsIdle() ||
        Engine::Time::UnscaledTime() < nextAt_)
        return false;
    CannonContainer* cannon = manager->Cannon();
    if (!cannon || !cannon->ChargedBubble() || cannon->IsAnimating() || !cannon->CanLaunch())
        return false;
    // Unlike the manager and the cannon, a missing spawn holder or camera does not hold the player
    // back.
    if (manager->Spawn() && manager->Spawn()->IsAnimating()) return false;
    CameraManager* camera = CameraManager::Instance();
    return !camera || camera->IsSettled();
}

void BubbleTutorialPlayer::Update() {
    // The cast gives null when no tutorial runs or it belongs to another game.
    const auto* tutorial = dynamic_cast<const BubbleGameTutorial*>(TutorialProbe::Running());
    const GameTutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr;
    const TutorialHand* hand = tutorial ? tutorial->Hand() : nullptr;
    // Like a player, it reads the lesson to its end first.
    if (tutorial && tutorial->IsTyping()) return;
    if (!step || !hand || !hand->Start() || !CanAct()) return;
    // Press where the hand taps, hold a frame, release: the touch aims, then shoots.
    if (step->waitingForAction == WaitForAction::LaunchBubble) {
        injector_.Swipe(*hand->Start(), *hand->Start(), 2);
    } else if (step->waitingForAction == WaitForAction::SwapBubble) {
        injector_.Tap(*hand->Start());
    } else {
        // Leaves nextAt_ alone, so a step that needs no touch does not delay the next.
        return;
    }
    // A touch at 10.0 s allows the next from 10.5 s.
    nextAt_ = Engine::Time::UnscaledTime() + kSpacingSeconds;
}

}  // namespace Velmora::Bubble
