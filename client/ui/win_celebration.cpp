/*
 * Plays two particle bursts and a scale punch on a title, all timed by the theme's celebration
 * motion. Create builds a stretched child with the component and its two effects, and Play
 * restarts them together. The punch has the component as its tween target, so a replay or
 * OnDestroy can stop it.
 */
#include "client/ui/win_celebration.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

ParticleEffect& AddBurst(GameObject& parent, const char* name, Color colour, ParticleShape shape,
                         int count) {
    GameObject& holder = UiFactory::CreateRect(name, parent);
    holder.GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {10, 10});
    ParticleEffect& burst = holder.AddComponent<ParticleEffect>();
    ParticleEffect::Settings& settings = burst.GetSettings();
    settings.duration = 0.1f;
    // With no steady rate the particles come from the burst alone: 48 squares and 24 stars for
    // each Play.
    settings.rate = 0.0f;
    settings.burst = count;
    settings.lifetime = UiFactory::Theme().motion.celebration;
    settings.speedMin = 350.0f;
    settings.speedMax = 950.0f;
    settings.direction = 90.0f;
    settings.spread = 150.0f;
    settings.gravity = 1100.0f;
    settings.sizeStart = 22.0f;
    settings.sizeEnd = 10.0f;
    settings.emitRadius = 30.0f;
    settings.colorStart = colour;
    // Keeps the start colour and drops only alpha, so particles fade out without shifting towards
    // black.
    settings.colorEnd = {colour.r, colour.g, colour.b, 0.0f};
    settings.shape = shape;
    return burst;
}

}  // namespace

WinCelebration& WinCelebration::Create(GameObject& parent, Transform* title) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("WinCelebration", parent);
    root.GetComponent<RectTransform>()->SetStretch();
    auto& celebration = root.AddComponent<WinCelebration>();
    celebration.confetti_ = &AddBurst(root, "Confetti", theme.accent, ParticleShape::Square, 48);
    celebration.sparks_ = &AddBurst(root, "Sparks", theme.premium, ParticleShape::Star, 24);
    celebration.title_ = title;
    return celebration;
}

void WinCelebration::Play() {
    ++plays_;
    const float seconds = UiFactory::Theme().motion.celebration;
    for (ParticleEffect* burst : {confetti_, sparks_}) {
        burst->Clear();
        // Read again on each Play, so the bursts follow a theme changed since Create and stay in
        // step with the title.
        burst->GetSettings().lifetime = seconds;
        burst->Play();
    }
    PunchTitle(seconds);
}

// Like Play, this uses both effects unchecked, so the component has to come from Create, which
// sets them.
bool WinCelebration::IsPlaying() const {
    return confetti_->IsPlaying() || sparks_->IsPlaying();
}

void WinCelebration::PunchTitle(float seconds) {
    if (!title_) return;
    Transform* t = title_;
    Tweens::KillTarget(this);
    // Set after the old punch is killed, so that it cannot overwrite the starting scale. The new
    // one takes half the celebration, 1 s of 2 s, and its ease overshoots full size before
    // settling.
    t->SetLocalScale({0.6f, 0.6f, 1.0f});
    Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                  Vector3{1, 1, 1}, seconds * 0.5f)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .SetTarget(this);
}

void WinCelebration::OnDestroy() {
    Tweens::KillTarget(this);
}

}  // namespace Velmora
