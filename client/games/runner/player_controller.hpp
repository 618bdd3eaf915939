#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/core/events/event_payload_types.hpp"
#include "client/games/runner/runner_effects.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {
class GameSO;
class RunnerScoringSettingsSO;
}  // namespace Velmora
namespace Velmora::Engine {
class AnimationController;
class CharacterMover;
class Collider3D;
class SplineMover;
}  // namespace Velmora::Engine

namespace Velmora::Runner {

class CameraManager;
class PlayerCollider;
class RunnerSettingsSO;
class TrackManager;

// The runner: runs forward at the track's speed, changes lanes, jumps, slides, is
// launched by bumpers, and falls back to safe points. Its origin is at its feet.
class PlayerController : public Engine::Component {
  public:
    PlayerController(TrackManager* track, const RunnerSettingsSO* settings,
                     const RunnerScoringSettingsSO* scoring)
        : _trackManager(track), _runnerSettings(settings), _runnerScoring(scoring) {}

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    void Initialize(GameSO* gameData);
    void TutorialInitialize();
    void SwipeLeft();
    void SwipeRight();
    void Jump();
    void Slide();
    void EndSliding();
    void ChangeToPreviousLane();
    void ChangeToSafeLane();
    void Hit();
    void StartBumper(float bumperJumpHeight, Engine::Vector3 startPos);
    void ToggleMovement(bool state);
    Engine::Task<> MoveToNearestSafePoint();
    // The nearest by straight-line distance; the first of equally near ones.
    Engine::Collider3D* GetNearestCheckpoint(
        const std::vector<Engine::Collider3D*>& checkpoints) const;
    // Moves a tutorial allows, in the order left, right, jump, slide; none: all.
    void SetTutorialMovements(std::optional<std::array<bool, 4>> moves) {
        _tutorialAcceptedMovements = moves;
    }
    const std::optional<std::array<bool, 4>>& TutorialMovements() const {
        return _tutorialAcceptedMovements;
    }
    void OnEndGame();
    void ResetPlayer();

    // Read-only state (camera, bot, tests).
    int CurrentLaneIndex() const { return _currentLaneIndex; }
    int PreviousLaneIndex() const { return _previousLaneIndex; }
    const std::vector<float>& AvailableLanes() const { return _availableLanes; }
    bool IsChangingLanes() const { return _changingLaneTween.IsActive(); }
    bool IsSliding() const { return _isSliding; }
    bool IsGrounded() const { return _isGrounded; }
    bool IsMoving() const { return _isMoving; }
    bool IsJumping() const { return _isJumping; }
    bool IsGameEnding() const { return _gameEnding; }
    float VerticalVelocity() const { return _currentVerticalVelocity; }
    float StartY() const { return _startY; }
    float StartX() const { return _startX; }
    Engine::Vector3 LowestPoint() const { return lowestPoint; }
    const RunnerScoringSettingsSO* RunnerScoring() const { return _runnerScoring; }
    PlayerCollider* Collider() const;
    void SetCamera(CameraManager* camera) { _camera = camera; }
    // The character's animation controller (else the first one below the runner).
    void SetAnimator(Engine::AnimationController* animator) { _animator = animator; }
    Engine::AnimationController* Animator() const { return _animator; }
    // Its maximum speed is set to the track's speed when a match starts.
    void SetBumperMovement(Engine::SplineMover* mover) { _bumperMovement = mover; }

    float _groundedOffset = 0.0f;
    float _groundedRadius = 1.0f;
    std::uint32_t _groundLayer = 1u << 6;
    float _gravity = -10.0f;
    float _jumpHeight = 1.2f;
    float _changeLaneSpeed = 0.4f;
    float _slideDuration = 0.5f;
    float _fastFallGravity = -30.0f;
    float _safeLaneCheckDistance = 5.0f;
    float _terminalVelocity = 53.0f;
    std::string _hitVFX{RunnerEffects::kHit};
    AudioCueSO* _jumpSFX = nullptr;
    AudioCueSO* _rollSFX = nullptr;
    // Fall-back search when no safe point is within reach.
    static constexpr float kSafePointReach = 3.0f;

  private:
    Engine::Task<> InitializeRoutine(GameSO* gameData);
    Engine::Task<> TutorialInitializeRoutine();
    void TakeLanes();
    // The lanes, the middle one, the start position and the bumper mover's cap.
    void PlaceForStart();
    bool MoveAccepted(int index) const;
    void ChangeLane(int direction);
    void MoveToLane(int laneIndex);
    void VerticalStep(float dt);
    void Fall();
    int NearestLane(float x) const;
    // Where a lane switch animation starts: mirrored into a running change.
    float LaneSwitchStart() const;
    void PlaySwitch(bool towardsLowerLane, float start);

    Engine::CharacterMover* _characterController = nullptr;
    CameraManager* _camera = nullptr;
    Engine::AnimationController* _animator = nullptr;
    Engine::SplineMover* _bumperMovement = nullptr;
    PlayerCollider* _playerCollider = nullptr;
    TrackManager* _trackManager;
    const RunnerSettingsSO* _runnerSettings;
    const RunnerScoringSettingsSO* _runnerScoring;
    std::vector<float> _availableLanes;
    int _currentLaneIndex = 0;
    int _previousLaneIndex = 0;
    float _currentVerticalVelocity = 0.0f;
    bool _isMoving = false;
    bool _isGrounded = true;
    bool _isJumping = false;
    bool _isSliding = false;
    Engine::TweenHandle _changingLaneTween;
    Engine::TweenHandle slideEnd_;
    bool _waitingEndBump = false;
    float _startY = 0.0f;
    float _startX = 0.0f;
    Engine::Vector3 lowestPoint{};
    Engine::Vector3 previousLowestPoint{};
    float _originalJumpHeight = 1.2f;
    float _originalGravity = -10.0f;
    Engine::Vector3 _originalPosition{};
    bool _gameEnding = false;
    bool recovering_ = false;
    GameSO* _gameData = nullptr;
    std::optional<std::array<bool, 4>> _tutorialAcceptedMovements;
    bool _requestedJump = false;
};

}  // namespace Velmora::Runner
