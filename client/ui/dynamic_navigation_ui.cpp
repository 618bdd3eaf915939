/*
 * Animates a navigation bar whose selected button is wider than the rest. Select, reached from
 * clicks and navigation events, switches the old button out and the new one in, then has
 * ComputeTargets store a goal width for each button. Update moves the real widths towards those
 * goals frame by frame, rebuilds the layout when one changed and pulls the highlight along.
 * SetParts has to come before Start, which fills buttonRects and adds the click listeners from the
 * list it finds.
 */
#include "client/ui/dynamic_navigation_ui.hpp"

#include <algorithm>
#include <cmath>

#include "client/core/events/game_event_subscription.hpp"
#include "client/ui/navigation_icon.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// Gives null when the icon is missing or has no parent, and AnimateHolder then does nothing.
RectTransform* Holder(Image* icon) {
    if (!icon) return nullptr;
    GameObject* parent = icon->GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void AnimateHolder(RectTransform* holder, float height, float scale, bool bounce) {
    if (!holder) return;
    // Both tweens below carry the holder as target, so this one call stops the pair from an
    // earlier switch. Without it, a quick change of selection would leave old and new tweens
    // writing the same height and scale.
    Tweens::KillTarget(holder);
    Transform* t = &holder->GetTransform();
    auto move = Tweens::AnchorPosY([holder] { return holder->AnchoredPosition(); },
                                   [holder](Vector2 p) { holder->SetAnchoredPosition(p); }, height,
                                   NavigationButtonUI::kBounceDuration)
                    .SetUnscaled()
                    .SetTarget(holder);
    auto grow =
        Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                      Vector3{scale, scale, 1}, NavigationButtonUI::kBounceDuration)
            .SetUnscaled()
            .SetTarget(holder);
    // OutBack runs past the end value and settles back, so only a button being selected bounces;
    // one going back to rest does not.
    if (bounce) {
        move.SetEase(Ease::OutBack, NavigationButtonUI::kBounceOvershoot);
        grow.SetEase(Ease::OutBack);
    }
}

}  // namespace

void NavigationButtonUI::SwitchIn() {
    if (parts_.navigationIcon)
        CrossFadeIcon(*parts_.navigationIcon, parts_.activeSprite, kImageFadeDuration);
    AnimateHolder(Holder(parts_.navigationIcon), kActiveButtonHeight, 1.3f, true);
    if (parts_.navigationSpark) parts_.navigationSpark->Play();
}

void NavigationButtonUI::SwitchOut() {
    if (parts_.navigationIcon)
        CrossFadeIcon(*parts_.navigationIcon, parts_.normalSprite, kImageFadeDuration);
    AnimateHolder(Holder(parts_.navigationIcon), kRestingHeight, 1.0f, false);
    if (parts_.navigationSpark) parts_.navigationSpark->Stop();
}

void DynamicNavigationUI::Awake() {
    // OnSetNavigationState casts the state straight to a button index, so the order of _navButtons
    // has to match the values of NavigationState.
    SubscribeWhileEnabled<GameEvent::OnSetNavigationState>(
        this, &DynamicNavigationUI::OnSetNavigationState);
}

void DynamicNavigationUI::Start() {
    for (std::size_t i = 0; i < _navButtons.size(); ++i) {
        NavigationButtonUI* button = _navButtons[i];
        const auto& parts = button->GetParts();
        buttonRects[button] = parts.rectTransform;
        // Only a starting value: ComputeTargets at the end of Start replaces it for each button.
        targetWidths[button] = kNormalButtonWidth;
        if (parts.button) {
            int index = static_cast<int>(i);
            parts.button->OnClick().AddListener([this, index] { Select(index); });
        }
    }
    if (_highlightCG) _highlightCG->SetAlpha(0.0f);
    ComputeTargets();
}

float DynamicNavigationUI::TargetWidth(int index) const {
    if (index < 0 || index >= static_cast<int>(_navButtons.size())) return 0.0f;
    auto it = targetWidths.find(_navButtons[index]);
    return it == targetWidths.end() ? 0.0f : it->second;
}

float DynamicNavigationUI::CurrentWidth(int index) const {
    if (index < 0 || index >= static_cast<int>(_navButtons.size())) return 0.0f;
    RectTransform* rect = _navButtons[index]->GetParts().rectTransform;
    if (!rect) return 0.0f;
    auto* element = rect->GetGameObject().GetComponent<LayoutElement>();
    return element ? element->PreferredWidth() : rect->SizeDelta().x;
}

void DynamicNavigationUI::ComputeTargets() {
    if (_navButtons.empty()) return;
    float barWidth = _navigationRT ? _navigationRT->Width() : 0.0f;
    // Remembered so that Update can notice a resized bar and work out the goals again.
    lastBarWidth_ = barWidth;
    int n = static_cast<int>(_navButtons.size());
    for (int i = 0; i < n; ++i) {
        float width;
        // For a bar 1000 wide with five buttons, no selection gives 200 each; with one selected it
        // gets 250 and the other four get (1000 - 250) / 4 = 187.5, so the sum stays 1000.
        if (selectedIndex < 0) {
            width = barWidth / n;
        } else if (i == selectedIndex) {
            width = kSelectedButtonWidth;
        } else {
            width = n > 1 ? (barWidth - kSelectedButtonWidth) / (n - 1) : kSelectedButtonWidth;
        }
        targetWidths[_navButtons[i]] = width;
    }
}

void DynamicNavigationUI::Select(int k) {
    if (k == selectedIndex) return;
    int count = static_cast<int>(_navButtons.size());
    if (selectedIndex >= 0 && selectedIndex < count) _navButtons[selectedIndex]->SwitchOut();
    // An index outside the list becomes -1: the old button is still switched out, the widths
    // become equal and the highlight fades away.
    selectedIndex = k >= 0 && k < count ? k : -1;
    if (selectedIndex >= 0) _navButtons[selectedIndex]->SwitchIn();
    ComputeTargets();
    if (OpacityGroup* group = _highlightCG) {
        // Stops a fade still running from the last selection, so two fades never set the alpha in
        // turn.
        Tweens::KillTarget(group);
        Tweens::Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                     selectedIndex >= 0 ? 1.0f : 0.0f, 0.5f)
            .SetUnscaled()
            .SetTarget(group);
    }
}

void DynamicNavigationUI::Update() {
    if (_navigationRT && _navigationRT->Width() != lastBarWidth_) ComputeTargets();
    float dt = Time::UnscaledDeltaTime();
    // The share of the remaining distance covered in this frame. At 0.02 s it is 0.1, so a button
    // going from 200 to 250 reaches 205, then 209.5; from 0.2 s on the clamp makes it land exactly
    // on the goal.
    float step = std::clamp(dt * kAnimationSpeed, 0.0f, 1.0f);
    bool changed = false;
    for (NavigationButtonUI* button : _navButtons) {
        RectTransform* rect = buttonRects[button];
        if (!rect) continue;
        auto* element = rect->GetGameObject().GetComponent<LayoutElement>();
        float current = element ? element->PreferredWidth() : rect->SizeDelta().x;
        float target = targetWidths[button];
        // Each step covers only part of the gap, so without this tolerance the width would creep
        // on and force a layout rebuild frame after frame.
        if (std::fabs(target - current) <= 0.1f) continue;
        float next = current + (target - current) * step;
        // Writes to the same place the current width was read from: the LayoutElement if there is
        // one, else the rect itself.
        if (element) {
            element->SetPreferredSize(next, element->PreferredHeight());
        } else {
            rect->SetSizeDelta({next, rect->SizeDelta().y});
        }
        changed = true;
    }
    if (changed && _navigationRT) Layout::ForceRebuild(*_navigationRT);
    if (_highlight && selectedIndex >= 0) {
        RectTransform* selected = _navButtons[selectedIndex]->GetParts().rectTransform;
        if (selected) {
            // Equals two width steps in one frame: at 0.02 s it is 1 - 0.9 * 0.9 = 0.19 against
            // 0.1, so the highlight closes its gap faster than the buttons do. Only x follows; y
            // keeps its value.
            float follow = std::clamp(
                1.0f - (1.0f - dt * kAnimationSpeed) * (1.0f - dt * kAnimationSpeed), 0.0f, 1.0f);
            Vector2 from = _highlight->CanvasPosition();
            float x = from.x + (selected->CanvasPosition().x - from.x) * follow;
            _highlight->SetCanvasPosition({x, from.y});
        }
    }
}

}  // namespace Velmora
