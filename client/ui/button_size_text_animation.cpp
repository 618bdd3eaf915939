/*
 * Tweens an element's scale on press and release; both handlers go through ScaleTo, which replaces
 * the running tween.
 */
#include "client/ui/button_size_text_animation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora {

using namespace Engine;

void ButtonSizeTextAnimation::ScaleTo(float scale) {
    GameObject& target = _asset ? *_asset : GetGameObject();
    Transform* t = &target.GetTransform();
    // A quick tap releases before the press tween ends; without this, two tweens would write the
    // same scale.
    Tweens::KillTarget(this);
    Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                  Vector3{scale, scale, 1}, kSeconds)
        .SetUnscaled()
        .SetTarget(this);
}

void ButtonSizeTextAnimation::OnPointerDown(PointerEventData&) {
    ScaleTo(kPressedScale);
}
void ButtonSizeTextAnimation::OnPointerUp(PointerEventData&) {
    ScaleTo(1.0f);
}
void ButtonSizeTextAnimation::OnDestroy() {
    Tweens::KillTarget(this);
}

}  // namespace Velmora
