/*
 * Moves the bottom bar's selection from one slot to another when the navigation state changes. The
 * old slot gets its normal picture back, sinks and stops its spark; the new one does the reverse.
 * The last state is kept to find the slot to reset.
 */
#include "client/ui/main_navigation_ui.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "client/ui/navigation_icon.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Moves the icon's parent, not the icon. An earlier move of the same holder is killed, so quick
// changes don't leave two tweens writing one position. The handle is returned so that the caller
// can add an ease; it is empty if there is no parent or rect.
TweenHandle MoveHolder(Image& icon, float height, float seconds) {
    GameObject* holder = icon.GetGameObject().Parent();
    RectTransform* rect = holder ? holder->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {};
    Tweens::KillTarget(rect);
    return Tweens::AnchorPosY([rect] { return rect->AnchoredPosition(); },
                              [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, height, seconds)
        .SetUnscaled()
        .SetTarget(rect);
}

}  // namespace

void MainNavigationUI::Awake() {
    SubscribeWhileEnabled<GameEvent::OnSetNavigationState>(this,
                                                           &MainNavigationUI::OnSetNavigationState);
}

NavigationUIInfo* MainNavigationUI::Slot(NavigationState state) {
    int index = static_cast<int>(state);
    // A state outside the slot list, or an empty list, gives null, which callers take as nothing
    // to animate.
    if (index < 0 || index >= static_cast<int>(_navigationInfos.size())) return nullptr;
    return &_navigationInfos[index];
}

void MainNavigationUI::OnSetNavigationState(NavigationState state) {
    if (state == _lastNavigationState) return;
    if (NavigationUIInfo* previous = Slot(_lastNavigationState)) {
        if (previous->_navigationIcon) {
            CrossFadeIcon(*previous->_navigationIcon, previous->_normalSprite, kImageFadeDuration);
            MoveHolder(*previous->_navigationIcon, 0.0f, kBounceDuration);
        }
        if (previous->_navigationSpark) previous->_navigationSpark->Stop();
    }
    // Stored before the slot check, so a state without a slot still clears the old selection.
    _lastNavigationState = state;
    NavigationUIInfo* next = Slot(state);
    if (!next) return;
    if (_navigationBar && next->_navigationActiveSprite.IsValid())
        _navigationBar->SetSprite(next->_navigationActiveSprite);
    if (next->_navigationIcon) {
        CrossFadeIcon(*next->_navigationIcon, next->_activeSprite, kImageFadeDuration);
        MoveHolder(*next->_navigationIcon, kActiveButtonHeight, kBounceDuration)
            .SetEase(Ease::OutBack, kBounceOvershoot);
    }
    if (next->_navigationSpark) next->_navigationSpark->Play();
}

}  // namespace Velmora
