/*
 * Spawns a burst of icons at an origin, flies them to a target object, then punches the target's
 * scale, asks for a sound and destroys the icon. LaunchCurrencyAnimation picks the prefab, target
 * and sound for the currency, LaunchIcon builds the tweens for one icon, and the sequence ends in
 * OnIconArrived. SetParts has to come before the first launch, since the parts supply the prefab
 * names.
 */
#include "client/meta/refresh/currency_animation.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/random/presentation_random.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
namespace Tweens = Engine::Tweens;

Engine::SceneSingleton<CurrencyAnimation> CurrencyAnimation::instance_;

void CurrencyAnimation::Awake() {
    instance_.Claim(*this);
}

void CurrencyAnimation::OnDestroy() {
    instance_.Release(*this);
}

// The medium haptic plays once for the whole burst, while OnIconArrived adds a light one for each
// icon that lands.
void CurrencyAnimation::LaunchCurrencyAnimation(bool isHardCurrency, GameObject& origin) {
    Engine::HapticsService::Current().PlayPreset(Engine::HapticPreset::MediumImpact);
    const std::string& prefab = isHardCurrency ? parts_.hardIconPrefab : parts_.softIconPrefab;
    GameObject* target = isHardCurrency ? parts_.hardTarget : parts_.softTarget;
    AudioCueSO* sound = isHardCurrency ? parts_.hardCurrencySFX : parts_.softCurrencySFX;
    for (int i = 0; i < _gemAmountToSpawn; ++i) LaunchIcon(prefab, origin, target, sound);
}

void CurrencyAnimation::LaunchIcon(const std::string& prefab, GameObject& origin,
                                   GameObject* target, AudioCueSO* sound) {
    // Icons become children of this object, so their local positions are relative to it. A failed
    // spawn returns before the counter rises, because no arrival would lower it again.
    GameObject* icon = Engine::World::Instantiate(prefab, &GetGameObject());
    if (!icon) return;
    ++inFlight_;
    Engine::Transform* t = &icon->GetTransform();
    const Vector3 templateScale = t->LocalScale();
    t->SetPosition(origin.GetTransform().Position());
    t->SetLocalRotation(Quaternion{});
    t->SetLocalScale(templateScale);

    using Engine::PresentationRandom;
    // Read after the icon was placed at the origin, so the scatter is around that point: up to 150
    // local units either way in x and y.
    Vector3 spread =
        t->LocalPosition() + Vector3{PresentationRandom::RangeFloat(-150.0f, 150.0f),
                                     PresentationRandom::RangeFloat(-150.0f, 150.0f), 0.0f};
    const float duration = PresentationRandom::RangeFloat(0.3f, 0.6f);
    const float spreadDuration = PresentationRandom::RangeFloat(0.3f, 0.6f);

    auto getScale = [t] { return t->LocalScale(); };
    auto setScale = [t](Vector3 s) { t->SetLocalScale(s); };
    auto getLocal = [t] { return t->LocalPosition(); };
    auto setLocal = [t](Vector3 p) { t->SetLocalPosition(p); };
    auto getWorld = [t] { return t->Position(); };
    auto setWorld = [t](Vector3 p) { t->SetPosition(p); };
    auto getRotation = [t] { return t->LocalRotation(); };
    auto setRotation = [t](Quaternion q) { t->SetLocalRotation(q); };

    Tweens::PunchScale(getScale, setScale, Vector3::One() * _originpunchStrength,
                       _originpunchDuration, _originpunchVibrato, _originElasticity)
        .SetTarget(t);
    // The spin takes half of duration, at most 0.3 seconds, and the scatter below takes at least
    // 0.3. The spin is therefore over before the second leg turns the icon back to zero, and the
    // two rotations do not fight.
    const float angle = static_cast<float>(PresentationRandom::RangeInt(0, 1080));
    Tweens::LocalRotate(getRotation, setRotation, Vector3{0, 0, angle}, duration / 2,
                        Engine::RotationPath::Literal)
        .SetEase(Engine::Ease::OutExpo)
        .SetTarget(t);

    // The target's position is read once at launch, so a target that moves later is not followed.
    // Without a target the icon returns to the origin, where it still stands at this point.
    Vector3 destination = target ? target->GetTransform().Position() : t->Position();
    Engine::Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMove(getLocal, setLocal, spread, spreadDuration)
                        .SetEase(Engine::Ease::OutBack));
    sequence.Append(
        Tweens::Move(getWorld, setWorld, destination, duration).SetEase(Engine::Ease::OutQuad));
    // Join runs the turn alongside the flight instead of after it. Scatter and flight follow one
    // another, so an icon travels for 0.6 to 1.2 seconds.
    sequence.Join(Tweens::LocalRotate(getRotation, setRotation, Vector3{0, 0, 0}, duration,
                                      Engine::RotationPath::Literal));
    sequence.SetEase(Engine::Ease::OutQuad);
    sequence.SetTarget(t);
    // The target is captured as a plain pointer, so it must still exist when the icon lands.
    sequence.OnComplete([this, icon, target, sound] { OnIconArrived(icon, target, sound); });
}

void CurrencyAnimation::OnIconArrived(GameObject* icon, GameObject* target, AudioCueSO* sound) {
    --inFlight_;
    if (target) {
        Engine::Transform* t = &target->GetTransform();
        // Icons land close together, so an earlier punch may still be running. Ending it and
        // resetting the scale to one makes the new punch start from rest; otherwise it would take
        // a half-swung scale as its base and the counter could stay enlarged.
        Tweens::KillTarget(t);
        t->SetLocalScale(Vector3::One());
        Tweens::PunchScale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                           Vector3::One() * _punchStrength, _punchDuration, _punchVibrato,
                           _elasticity)
            .SetTarget(t);
    }
    Engine::HapticsService::Current().PlayPreset(Engine::HapticPreset::LightImpact);
    if (sound) EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(sound, nullptr);
    Engine::World::Destroy(*icon);
}

}  // namespace Velmora
