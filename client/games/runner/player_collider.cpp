/*
 * Turns trigger contacts into pick-ups, launches, smashes and hits. OnTriggerEnter picks the case
 * by layer; obstacles first have the controller choose a lane and then go through HitSequence,
 * which starts a spell of invincibility. Coins, bumpers and bonuses ignore that spell. The
 * controller calls ToggleSlide at the start and end of a slide to resize the same box.
 */
#include "client/games/runner/player_collider.hpp"

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/games/runner/bonus.hpp"
#include "client/games/runner/bumper.hpp"
#include "client/games/runner/burst_effect.hpp"
#include "client/games/runner/multiplier_manager.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Runner {

void PlayerCollider::OnTriggerEnter(Engine::Collider3D& other) {
    switch (other.GetGameObject().Layer()) {
        case CoinLayerIndex:
            TouchCoin(other);
            break;
        case ObstacleLayerIndex:
            // Returning before HitSequence leaves the obstacle's collider enabled and the lane
            // unchanged.
            if (_isInvincible) return;
            if (_player->IsChangingLanes())
                _player->ChangeToPreviousLane();
            else
                _player->ChangeToSafeLane();
            HitSequence(other);
            break;
        case SmallObstacleLayerIndex:
            if (_isInvincible) return;
            // Unlike a full obstacle, a small one met while running straight costs a hit but
            // forces no lane change.
            if (_player->IsChangingLanes()) _player->ChangeToPreviousLane();
            HitSequence(other);
            break;
        case BumperLayerIndex:
            TouchBumper(other);
            break;
        case BonusLayerIndex:
            if (Bonus* bonus = other.GetGameObject().GetComponent<Bonus>()) bonus->Activate();
            SfxRequest::Play(_activationSFX);
            BurstEffect::PlayFromPool(_bonusGetVFX, &_player->GetGameObject(), {0, 0.5f, 0.9f});
            break;
        default:
            break;
    }
}

void PlayerCollider::TouchCoin(Engine::Collider3D& coin) {
    // Switched off before anything else, so the coin is gone whatever follows.
    coin.GetGameObject().SetActive(false);
    SfxRequest::Play(_coinSFX, &_coinAudioConfiguration);
    EventManager::Get<GameEvent::OnCoinCollected>().Invoke();
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::make_tuple(QuestType::DESTROY_ITEM_NB, QuestData::RUNNER_COINS, 1));
    BurstEffect::PlayFromPool(_coinVFX, &_player->GetGameObject(), {0, 0.81f, 0.18f});
    if (!scoring_) return;
    MultiplierManager* multipliers = MultiplierManager::Instance();
    // Without a manager in the scene a coin counts once; with a multiplier of 3 it scores three
    // times `scoreToAdd`.
    int multiplier = multipliers ? multipliers->CurrentMultiplier() : 1;
    StartCoroutine(scoring_->SendScore(scoring_->_coin, scoring_->_coin.scoreToAdd * multiplier));
}

void PlayerCollider::TouchBumper(Engine::Collider3D& bumper) {
    // The slide decides the outcome: upright the runner is thrown up and the bumper stays, sliding
    // destroys it.
    if (!_player->IsSliding()) {
        if (Bumper* b = bumper.GetGameObject().GetComponent<Bumper>()) b->Launch(*_player);
        SfxRequest::Play(_bumperSFX);
        return;
    }
    // Smashed: it scores and leaves the track.
    Engine::GameObject& smashed = bumper.GetGameObject();
    bumper.SetEnabled(false);
    SfxRequest::Play(_destroyBumperSFX);
    // The burst needs the bumper's parent and local position, so it is played before the object is
    // destroyed.
    BurstEffect::PlayFromPool(_destroyBumperVFX, smashed.Parent(),
                              smashed.GetTransform().LocalPosition(), kSmashParticles);
    Engine::World::Destroy(smashed);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::make_tuple(QuestType::DESTROY_ITEM_NB, QuestData::RUNNER_JELLY, 1));
    if (scoring_) StartCoroutine(scoring_->SendScore(scoring_->_bumper));
}

void PlayerCollider::HitSequence(Engine::Collider3D& obstacle) {
    // A struck obstacle cannot hit twice.
    obstacle.SetEnabled(false);
    SfxRequest::Play(_collisionSFX);
    _player->Hit();
    SetInvincible();
}

void PlayerCollider::SetInvincible() {
    _isInvincible = true;
    // A timer left from an earlier call would clear the flag too soon and cut the new spell short.
    invincibility_.Kill();
    invincibility_ =
        Engine::Tweens::DelayedCall(_invincibilityDuration, [this] { _isInvincible = false; })
            .SetUnscaled()
            .SetTarget(this);
}

void PlayerCollider::OnDisable() {
    invincibility_.Kill();
}

void PlayerCollider::ToggleSlide(bool isSliding) {
    // Both branches shift the centre by half the smaller height, which keeps the bottom of the box
    // in place. With height 2 and centre 1, sliding gives height 1 and centre 0.5; standing up
    // gives centre 1 and height 2 again. In both states the bottom is at 0. Hence the shift comes
    // after the scaling in one branch and before it in the other.
    Engine::Vector3 size = _collider->Size();
    Engine::Vector3 centre = _collider->Center();
    if (isSliding) {
        size = Engine::Vector3::Scale(size, SlidingColliderScale);
        centre.y -= size.y * 0.5f;
    } else {
        centre.y += size.y * 0.5f;
        size = Engine::Vector3::Scale(size, NormalColliderScale);
    }
    _collider->SetSize(size);
    _collider->SetCenter(centre);
}

}  // namespace Velmora::Runner
