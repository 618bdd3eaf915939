/*
 * Holds the runner's contact rules with their tuning: layer numbers, box scales, sounds, effects
 * and the invincibility time. Physics enters through OnTriggerEnter and the controller through
 * ToggleSlide, while `_isInvincible` links one hit to the next.
 */
#pragma once

#include <string>

#include "client/audio/audio_configuration.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "client/games/runner/runner_effects.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {
class RunnerScoringSettingsSO;
}
namespace Velmora::Engine {
class BoxCollider3D;
}

namespace Velmora::Runner {

class PlayerController;

// The runner's trigger box: sorts what it touches by the other's layer.
class PlayerCollider : public Engine::Component {
  public:
    // These numbers are the cases of the switch in OnTriggerEnter, so each must differ from the
    // others and match the layer set on the objects.
    static constexpr int ObstacleLayerIndex = 8;
    static constexpr int SmallObstacleLayerIndex = 22;
    static constexpr int BumperLayerIndex = 23;
    static constexpr int CoinLayerIndex = 9;
    static constexpr int BonusLayerIndex = 10;
    // The two y scales must multiply to 1 (0.5 * 2), or the box would grow or shrink with every
    // slide.
    static constexpr Engine::Vector3 SlidingColliderScale{1, 0.5f, 1};
    static constexpr Engine::Vector3 NormalColliderScale{1, 2, 1};

    // `player` and `box` are used without a null check; a null `scoring` only drops the points.
    PlayerCollider(PlayerController* player, Engine::BoxCollider3D* box,
                   const RunnerScoringSettingsSO* scoring)
        : _player(player), _collider(box), scoring_(scoring) {}

    void OnTriggerEnter(Engine::Collider3D& other) override;
    void OnDisable() override;

    // Scales the current size, so calls must alternate between true and false.
    void ToggleSlide(bool isSliding);
    void SetInvincible();
    bool IsInvincible() const { return _isInvincible; }

    // Seconds of unscaled time, so slow motion does not stretch it.
    float _invincibilityDuration = 2.0f;
    // Effect prefabs: a pick-up of a bonus, a coin, a bumper smashed.
    std::string _bonusGetVFX{RunnerEffects::kBonus};
    std::string _coinVFX{RunnerEffects::kCoin};
    std::string _destroyBumperVFX{RunnerEffects::kBumperSmash};
    // Sounds: a coin (played quieter), a bumper jump, a bumper smashed, a hit, a bonus.
    AudioCueSO* _coinSFX = nullptr;
    AudioCueSO* _bumperSFX = nullptr;
    AudioCueSO* _destroyBumperSFX = nullptr;
    AudioCueSO* _collisionSFX = nullptr;
    AudioCueSO* _activationSFX = nullptr;
    static constexpr int kSmashParticles = 35;
    AudioConfiguration _coinAudioConfiguration;

  private:
    void HitSequence(Engine::Collider3D& obstacle);
    void TouchCoin(Engine::Collider3D& coin);
    void TouchBumper(Engine::Collider3D& bumper);

    PlayerController* _player;
    Engine::BoxCollider3D* _collider;
    const RunnerScoringSettingsSO* scoring_;
    bool _isInvincible = false;
    Engine::TweenHandle invincibility_;
};

}  // namespace Velmora::Runner
