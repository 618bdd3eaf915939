/*
 * Runs a popup's show and hide as tweens that carry the popup itself as their target, so one
 * KillTarget(this) stops what is in flight before the opposite motion starts or the object dies.
 * Show puts the window at the start of its slide, transparent, and tweens it to rest; Hide fades
 * it out and then deactivates the object and calls OnHidden. The two share _isClosing, sliding_
 * and restPosition_, which let either one interrupt the other halfway.
 */
#include "client/ui/popup.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

void Popup::Start() {
    EnsureStarted();
}

void Popup::EnsureStarted() {
    // The flag is set before the hook runs, so a Show made from inside OnPopupStart does not run
    // it a second time.
    if (started_) return;
    started_ = true;
    OnPopupStart();
}

void Popup::OnPopupStart() {
    // Exit buttons have to be added before the first Start or Show: the list is walked once, and a
    // button added later gets no Hide listener.
    for (Button* button : _exitButtons) {
        if (button) button->OnClick().AddListener([this] { Hide(); });
    }
}

void Popup::OnDestroy() {
    Tweens::KillTarget(this);
}

std::string Popup::LogTitle() const {
    return GetGameObject().Name();
}

std::string Popup::LogText() const {
    const GameObject* root = _elementToAnimate ? _elementToAnimate : &GetGameObject();
    Text* text = root->GetComponentInChildren<Text>(true);
    return text ? text->GetText() : std::string();
}

float Popup::AnimationSeconds() {
    const MotionStyle& motion = UiFactory::Theme().motion;
    return std::max(motion.appear, motion.disappear);
}

OpacityGroup* Popup::WindowOpacity() {
    // Its own group: alpha multiplies with any group the window already has.
    if (!windowFade_ && _elementToAnimate) {
        windowFade_ = &_elementToAnimate->AddComponent<OpacityGroup>();
    }
    return windowFade_;
}

void Popup::AnimateBackground(float alpha, float seconds) {
    if (!_backgroundToFade) return;
    Image* image = _backgroundToFade;
    Tweens::Fade([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); },
                 alpha, seconds)
        .SetUnscaled()
        .SetTarget(this);
}

void Popup::Show() {
    EnsureStarted();
    // A hide still running would deactivate the popup after this show.
    Tweens::KillTarget(this);
    _isClosing = false;
    // Begins from clear even when a hide was cut short with the background half visible.
    if (_backgroundToFade) _backgroundToFade->SetAlpha(0.0f);
    GetGameObject().SetActive(true);
    if (Application::IsHeadless()) Log::Info("popup " + LogTitle() + ": " + LogText());
    const MotionStyle& motion = UiFactory::Theme().motion;
    if (RectTransform* rect =
            _elementToAnimate ? _elementToAnimate->GetComponent<RectTransform>() : nullptr) {
        // Mid-slide the window is not at rest: keep the place it slides to.
        if (!sliding_) restPosition_ = rect->AnchoredPosition();
        sliding_ = true;
        const Vector2 rest = restPosition_;
        // With a rest y of 0 and an appearSlide of 40 the window starts at y -40 and rises to 0,
        // while x stays at its resting value.
        rect->SetAnchoredPosition(rest - Vector2{0, motion.appearSlide});
        Tweens::To([rect] { return rect->AnchoredPosition().y; },
                   [rect, rest](float y) {
                       rect->SetAnchoredPosition({rest.x, y});
                   },
                   rest.y, motion.appear)
            .SetEase(Ease::OutCubic)
            .SetUnscaled()
            .SetTarget(this)
            .OnComplete([this] { sliding_ = false; });
    }
    if (OpacityGroup* group = WindowOpacity()) {
        group->SetAlpha(0.0f);
        Tweens::Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                     1.0f, motion.appear)
            .SetEase(Ease::OutCubic)
            .SetUnscaled()
            .SetTarget(this);
    }
    AnimateBackground(_backgroundAlpha, motion.appear);
}

void Popup::Hide() {
    // The flag stays set after the popup is hidden and is cleared by Show, so finish is scheduled
    // once per showing.
    if (_isClosing) return;
    _isClosing = true;
    Tweens::KillTarget(this);
    const MotionStyle& motion = UiFactory::Theme().motion;
    auto finish = [this] {
        // Still set when Hide stopped the slide partway. The window goes back to rest here,
        // because the next Show reads its position as the resting place.
        if (sliding_) {
            _elementToAnimate->GetComponent<RectTransform>()->SetAnchoredPosition(restPosition_);
            sliding_ = false;
        }
        // Deactivation comes before OnHidden, so a Show made from an override is not undone here.
        GetGameObject().SetActive(false);
        OnHidden();
    };
    if (OpacityGroup* group = WindowOpacity()) {
        Tweens::Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                     0.0f, motion.disappear)
            .SetEase(Ease::InQuad)
            .SetUnscaled()
            .SetTarget(this)
            .OnComplete(finish);
    } else {
        // With no window to fade, a timer of the same length gives the background time to fade
        // before the object goes inactive.
        Tweens::DelayedCall(motion.disappear, finish).SetUnscaled().SetTarget(this);
    }
    AnimateBackground(0.0f, motion.disappear);
}

}  // namespace Velmora
