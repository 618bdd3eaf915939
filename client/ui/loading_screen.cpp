/*
 * Runs the loading cover from two events, one for the whole screen and one for its progress bar.
 * The progress is simulated: Update times random steps up to a cap, and only the bar's off event
 * takes it to full. While the bar is active a request to hide the screen is ignored, because the
 * bar's own ending fades the screen out. The tweens use unscaled time, so a game time scale of
 * zero does not stall them.
 */
#include "client/ui/loading_screen.hpp"

#include <cstdio>

#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/random/presentation_random.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

using namespace Engine;

namespace {
// Shared by all instances and built on first use, so it can be set before any screen exists. Until
// then it is empty, and callers must test it before the call.
LoadingScreen::GameInfoResolver& Resolver() {
    static LoadingScreen::GameInfoResolver resolver;
    return resolver;
}
}  // namespace

void LoadingScreen::SetGameInfoResolver(GameInfoResolver resolver) {
    Resolver() = std::move(resolver);
}

std::string LoadingScreen::FormatPercent(float progress) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", progress * 100.0f);
    return buffer;
}

void LoadingScreen::Awake() {
    SubscribeWhileEnabled<GameEvent::OnToggleLoadingScreen>(this,
                                                            &LoadingScreen::OnToggleLoadingScreen);
    SubscribeWhileEnabled<GameEvent::OnToggleLoadingBar>(this, &LoadingScreen::OnToggleLoadingBar);
}

// The tween callbacks hold this and raw part pointers, so they must not outlive the component.
void LoadingScreen::OnDestroy() {
    Tweens::KillTarget(&barTarget_);
    Tweens::KillTarget(&screenTarget_);
}

bool LoadingScreen::IsVisible() const {
    return parts_.loadingScreen && parts_.loadingScreen->ActiveSelf();
}

// The running fade is killed first; otherwise it would go on lowering the alpha and deactivate the
// screen when it completes.
void LoadingScreen::ShowAtOnce() {
    Tweens::KillTarget(&screenTarget_);
    if (parts_.loadingScreenGroup) parts_.loadingScreenGroup->SetAlpha(1.0f);
    if (parts_.loadingScreen) parts_.loadingScreen->SetActive(true);
}

void LoadingScreen::OnToggleLoadingScreen(GameSceneSO* scene, bool state) {
    if (state) {
        // A null scene, an unset resolver or a nullopt result all lead to the product logo, with
        // the game's logo and text hidden.
        std::optional<LoadingGameInfo> game =
            scene && Resolver() ? Resolver()(scene) : std::nullopt;
        if (parts_.velmoraLogo) parts_.velmoraLogo->SetActive(!game);
        if (parts_.loadingLogo) {
            parts_.loadingLogo->GetGameObject().SetActive(game.has_value());
            if (game) parts_.loadingLogo->SetSprite(game->logo);
        }
        if (parts_.loadingFlavorText) {
            parts_.loadingFlavorText->GetGameObject().SetActive(game.has_value());
            if (game) parts_.loadingFlavorText->SetText(game->flavorText);
        }
        ShowAtOnce();
        return;
    }
    if (IsVisible() && !_loadingBarActive) FadeOutScreen();
}

void LoadingScreen::FadeOutScreen() {
    Tweens::KillTarget(&screenTarget_);
    OpacityGroup* group = parts_.loadingScreenGroup;
    GameObject* screen = parts_.loadingScreen;
    auto hide = [screen] {
        if (screen) screen->SetActive(false);
    };
    if (!group) {
        hide();
        return;
    }
    // The group stays at alpha 0 after this, which is why ShowAtOnce sets it back to 1.
    Tweens::Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                 _fadeDuration)
        .SetEase(Ease::OutQuad)
        .SetUnscaled()
        .SetTarget(&screenTarget_)
        .OnComplete(hide);
}

void LoadingScreen::SetDisplayed(float progress) {
    displayed_ = progress;
    if (parts_.loadingBarFill) parts_.loadingBarFill->SetFillAmount(progress);
    if (parts_.loadingBarAmount) parts_.loadingBarAmount->SetText(FormatPercent(progress));
}

void LoadingScreen::AnimateDisplayed(float to, float seconds) {
    Tweens::To([this] { return displayed_; }, [this](float v) { SetDisplayed(v); }, to, seconds)
        .SetEase(Ease::Linear)
        .SetUnscaled()
        .SetTarget(&barTarget_);
}

void LoadingScreen::OnToggleLoadingBar(bool state) {
    // Also cancels the delayed ending of an earlier off event, which would otherwise fade out the
    // screen that is being shown again.
    Tweens::KillTarget(&barTarget_);
    if (state) {
        ShowAtOnce();
        _loadingBarActive = true;
        _lastProgress = 0.0f;
        SetDisplayed(0.0f);
        if (OpacityGroup* bar = parts_.loadingBar) {
            bar->GetGameObject().SetActive(true);
            bar->SetAlpha(0.0f);
            Tweens::Fade([bar] { return bar->Alpha(); }, [bar](float a) { bar->SetAlpha(a); }, 1.0f,
                         0.3f)
                .SetUnscaled()
                .SetTarget(&barTarget_);
        }
        routineRunning_ = true;
        // Zero makes the next Update take the first step without waiting kStepSeconds.
        stepTimer_ = 0.0f;
        return;
    }
    routineRunning_ = false;
    _loadingBarActive = false;
    _lastProgress = 1.0f;
    // The bar fills within 0.1 s and stays full until 0.3 s; then the bar and the screen start
    // fading together.
    AnimateDisplayed(1.0f, 0.1f);
    OpacityGroup* bar = parts_.loadingBar;
    Tweens::DelayedCall(0.3f,
                        [this, bar] {
                            if (bar) {
                                Tweens::Fade([bar] { return bar->Alpha(); },
                                             [bar](float a) { bar->SetAlpha(a); }, 0.0f, 0.1f)
                                    .SetUnscaled()
                                    .SetTarget(&barTarget_);
                            }
                            FadeOutScreen();
                        })
        .SetUnscaled()
        .SetTarget(&barTarget_);
}

void LoadingScreen::StepProgress() {
    // Each step grows by a random amount; the bar never passes the cap on its own.
    float next = _lastProgress + PresentationRandom::RangeFloat(0.01f, 0.095f);
    // From 0.87 a step of 0.05 would give 0.92, so 0.9 is stored and the stepping ends.
    _lastProgress = next < kProgressCap ? next : kProgressCap;
    AnimateDisplayed(_lastProgress, kStepSeconds);
    if (_lastProgress >= kProgressCap) routineRunning_ = false;
}

void LoadingScreen::Update() {
    if (!routineRunning_) return;
    stepTimer_ -= Time::UnscaledDeltaTime();
    if (stepTimer_ > 0.0f) return;
    // Adding keeps the overshoot: at -0.03 the next wait is 0.77 s, so the average pace holds.
    stepTimer_ += kStepSeconds;
    StepProgress();
}

}  // namespace Velmora
