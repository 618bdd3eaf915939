/*
 * Shows the blocked-game popup and closes the match behind it. Show sets a flag, stops the clock
 * and starts a coroutine that fades the backdrop in, waits, raises the end-of-game event and
 * starts the fade out. While the flag is set, further calls return at once, so one notice ends the
 * match once.
 */
#include "client/games/solitaire/no_more_moves_notice.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace Velmora::Solitaire {

void NoMoreMovesNotice::Show() {
    if (showing_) return;
    showing_ = true;
    EventManager::Get<GameEvent::OnStopTimer>().Invoke();
    StartCoroutine(ShowRoutine());
}

Engine::Task<> NoMoreMovesNotice::ShowRoutine() {
    if (_backgroundCG) {
        _backgroundCG->GetGameObject().SetActive(true);
        _backgroundCG->SetAlpha(0.0f);
        Engine::Tweens::Fade(*_backgroundCG, 1.0f, 0.3f).SetUnscaled();
    }
    if (_title) _title->SetText("No more moves!");
    co_await Engine::RealSeconds(kEndDelaySeconds);
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    if (_backgroundCG) {
        // The fade outlives this coroutine, so its callback captures a copy of the pointer and not
        // the component.
        Engine::OpacityGroup* group = _backgroundCG;
        Engine::Tweens::Fade(*group, 0.0f, 0.5f).SetUnscaled().OnComplete([group] {
            group->GetGameObject().SetActive(false);
        });
    }
    showing_ = false;
}

}  // namespace Velmora::Solitaire
