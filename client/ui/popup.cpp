/*
 * Runs the show and hide animations shared by popups. Show starts the popup once if needed,
 * activates it and animates it in; Hide animates it out and deactivates it only at the end. All
 * tweens use the popup as their target, so either call can cancel what the other began.
 */
#include "client/ui/popup.hpp"

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

using namespace Engine;

void Popup::Start() {
    EnsureStarted();
}

// Show may come before the engine calls Start. The flag makes sure the exit buttons get their
// listener once, whichever comes first.
void Popup::EnsureStarted() {
    if (started_) return;
    started_ = true;
    OnPopupStart();
}

void Popup::OnPopupStart() {
    for (Button* button : _exitButtons) {
        if (button) button->OnClick().AddListener([this] { Hide(); });
    }
}

void Popup::OnDestroy() {
    // The tweens capture this popup and its parts, so they must not outlive it.
    Tweens::KillTarget(this);
}

std::string Popup::LogTitle() const {
    return GetGameObject().Name();
}

// The search includes inactive children and takes the first text found, or an empty string if
// there is none.
std::string Popup::LogText() const {
    const GameObject* root = _elementToAnimate ? _elementToAnimate : &GetGameObject();
    Text* text = root->GetComponentInChildren<Text>(true);
    return text ? text->GetText() : std::string();
}

void Popup::Show() {
    EnsureStarted();
    // A hide still running would deactivate the popup after this show.
    Tweens::KillTarget(this);
    _isClosing = false;
    if (_backgroundToFade) _backgroundToFade->SetAlpha(0.0f);
    GetGameObject().SetActive(true);
    if (Application::IsHeadless()) Log::Info("popup " + LogTitle() + ": " + LogText());
    if (_elementToAnimate) {
        Transform* t = &_elementToAnimate->GetTransform();
        // Only x and y start at zero; z stays 1 throughout.
        t->SetLocalScale({0, 0, 1});
        Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                      Vector3{1, 1, 1}, kAnimationSeconds)
            .SetEase(Ease::OutBack)
            .SetUnscaled()
            .SetTarget(this);
    }
    if (_backgroundToFade) {
        Image* image = _backgroundToFade;
        Tweens::Fade([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); },
                     _backgroundAlpha, kAnimationSeconds)
            .SetUnscaled()
            .SetTarget(this);
    }
}

void Popup::Hide() {
    // The flag stays set after closing and is cleared by Show, so hiding an already hidden popup
    // again does not repeat OnHidden.
    if (_isClosing) return;
    _isClosing = true;
    Tweens::KillTarget(this);
    auto finish = [this] {
        GetGameObject().SetActive(false);
        OnHidden();
    };
    if (_elementToAnimate) {
        Transform* t = &_elementToAnimate->GetTransform();
        // No start scale is set, so hiding during the show animation shrinks from the size
        // reached.
        Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                      Vector3{0, 0, 1}, kAnimationSeconds)
            .SetEase(Ease::InBack)
            .SetUnscaled()
            .SetTarget(this)
            .OnComplete(finish);
    } else {
        // With no window to scale, a timer of the same length leaves the background time to fade.
        Tweens::DelayedCall(kAnimationSeconds, finish).SetUnscaled().SetTarget(this);
    }
    if (_backgroundToFade) {
        Image* image = _backgroundToFade;
        Tweens::Fade([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); },
                     0.0f, kAnimationSeconds)
            .SetUnscaled()
            .SetTarget(this);
    }
}

}  // namespace Velmora
