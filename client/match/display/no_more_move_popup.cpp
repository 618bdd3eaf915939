/*
 * Runs the closing sequence once no move is left. Show stops the clock and fades the popup in;
 * EndAfterDelay then raises the end event and fades it out. The waits and fades use real time, so
 * they finish even while game time is paused.
 */
#include "client/match/display/no_more_move_popup.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/typewriter.hpp"

namespace Velmora {

void NoMoreMovePopup::SetReferences(Engine::Graphic* backgroundCG, Engine::Typewriter* title) {
    _backgroundCG = backgroundCG;
    _title = title;
}

void NoMoreMovePopup::Show() {
    // showing_ stays set until the fade-out is over, so repeated calls can't queue a second end
    // event.
    if (showing_) return;
    showing_ = true;
    EventManager::Get<GameEvent::OnStopTimer>().Invoke();
    GetGameObject().SetActive(true);
    if (_backgroundCG) {
        _backgroundCG->SetAlpha(0);
        Engine::Tweens::Fade(*_backgroundCG, 1.0f, 0.3f).SetUnscaled();
    }
    if (_title) _title->Show(kTitle);
    StartCoroutine(EndAfterDelay());
}

Engine::Task<> NoMoreMovePopup::EndAfterDelay() {
    co_await Engine::RealSeconds(kEndDelaySeconds);
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    if (_backgroundCG) {
        Engine::Tweens::Fade(*_backgroundCG, 0.0f, 0.5f).SetUnscaled();
        co_await Engine::RealSeconds(0.5);
    }
    showing_ = false;
    GetGameObject().SetActive(false);
}

void NoMoreMovePopup::OnDestroy() {
    // Ends a fade still under way when the popup is destroyed.
    if (_backgroundCG) Engine::Tweens::KillTarget(_backgroundCG);
}

}  // namespace Velmora
