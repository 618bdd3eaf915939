/*
 * Runs one endless rotation on an object that has to be set before Start.
 */
#include "client/games/solitaire/solitaire_tween.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Solitaire {

void SolitaireTween::Start() {
    if (!_solitaireScreen) return;
    Engine::Transform* t = &_solitaireScreen->GetTransform();
    // Taken as a plain rotation, 360 degrees would equal the start; Literal keeps the whole turn.
    turn_ = Engine::Tweens::LocalRotate([t] { return t->LocalRotation(); },
                                        [t](Engine::Quaternion q) { t->SetLocalRotation(q); },
                                        {0, 0, 360}, kTurnSeconds, Engine::RotationPath::Literal)
                .SetRelative()
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1, Engine::LoopType::Incremental)
                .SetTarget(t);
}

void SolitaireTween::OnDestroy() {
    // An endless tween does not finish by itself, so it is ended here.
    turn_.Kill();
}

}  // namespace Velmora::Solitaire
