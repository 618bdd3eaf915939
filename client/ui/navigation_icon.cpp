/*
 * Swaps an icon's picture with a cross-fade, using a child object that is created on first use and
 * found by name afterwards.
 */
#include "client/ui/navigation_icon.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {

using namespace Engine;

void CrossFadeIcon(Image& icon, const Sprite& to, float seconds) {
    GameObject& object = icon.GetGameObject();
    GameObject* ghost = object.FindChild("Fading Icon");
    if (!ghost) {
        ghost = &GameObject::Create("Fading Icon", &object);
        ghost->AddComponent<RectTransform>().SetStretch();
        ghost->AddComponent<Image>().SetRaycastTarget(false);
    }
    Image* old = ghost->GetComponent<Image>();
    // Both fades must stop before the alphas are reset, or they would go on overwriting them.
    Tweens::KillTarget(&icon);
    Tweens::KillTarget(old);
    // Copy the old picture before the icon receives the new one. The copied colour may carry a
    // half-faded alpha, so alpha is set to 1 afterwards.
    old->SetSprite(icon.GetSprite());
    old->SetColor(icon.GetColor());
    old->SetAlpha(1.0f);
    icon.SetSprite(to);
    icon.SetAlpha(0.0f);
    Image* fresh = &icon;
    Tweens::Fade([fresh] { return fresh->Alpha(); }, [fresh](float a) { fresh->SetAlpha(a); }, 1.0f,
                 seconds)
        .SetUnscaled()
        .SetTarget(&icon);
    Tweens::Fade([old] { return old->Alpha(); }, [old](float a) { old->SetAlpha(a); }, 0.0f,
                 seconds)
        .SetUnscaled()
        .SetTarget(old);
}

}  // namespace Velmora
