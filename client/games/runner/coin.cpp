/*
 * Keeps one endless, linear turn for the coin, held in a handle so that a restart or disabling can
 * end it.
 */
#include "client/games/runner/coin.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Runner {

void Coin::StartRotation(float delay) {
    // A turn still running would write the same rotation as the new one, so it ends first.
    rotation_.Kill();
    Engine::Transform* t = &GetTransform();
    t->SetLocalRotation(Engine::Quaternion::Identity());
    rotation_ = Engine::Tweens::RotateAround([t] { return t->LocalRotation(); },
                                             [t](Engine::Quaternion q) { t->SetLocalRotation(q); },
                                             {0, 1, 0}, 360.0f, _rotationDuration)
                    .SetDelay(delay)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetTarget(this);
}

void Coin::OnDisable() {
    // An endless loop does not finish by itself.
    rotation_.Kill();
}

}  // namespace Velmora::Runner
