/*
 * Moves the runner: forward at the track's speed, sideways between lanes by tween, and up and down
 * by a velocity of its own. Swipes and bumpers only set requests or start tweens; Update turns the
 * velocity into motion while `_isMoving` is set. A start routine sets that flag after a wait, and
 * recovery or the end of the game clears it. Falls, and hits with no free lane, lead to
 * MoveToNearestSafePoint. The current and previous lane indexes are shared by swipes, hits and
 * recovery.
 */
#include "client/games/runner/player_controller.hpp"

#include <cmath>
#include <limits>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/burst_effect.hpp"
#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/player_collider.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_settings_so.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/character_mover.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/physics3d_world.hpp"
#include "engine/spline/spline_mover.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/animation_controller.hpp"

namespace Velmora::Runner {

using Engine::Physics3DWorld;
using Engine::Vector3;

namespace {
bool InTutorial() {
    return MatchSession::Current().IsInTutorial();
}
}  // namespace

void PlayerController::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &PlayerController::Initialize);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &PlayerController::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &PlayerController::ResetPlayer);
    _characterController = GetGameObject().GetComponent<Engine::CharacterMover>();
    _playerCollider = GetGameObject().GetComponent<PlayerCollider>();
    // Kept for later: ResetPlayer returns to this position, and the landing after a bumper
    // restores the jump height and gravity.
    _originalPosition = GetTransform().Position();
    _originalJumpHeight = _jumpHeight;
    _originalGravity = _gravity;
    if (!_animator)
        _animator = GetGameObject().GetComponentInChildren<Engine::AnimationController>(true);
    TakeLanes();
}

PlayerCollider* PlayerController::Collider() const {
    // Looked up on use: the trigger box may be added after the controller.
    return _playerCollider ? _playerCollider : GetGameObject().GetComponent<PlayerCollider>();
}

void PlayerController::OnDisable() {
    // The lane change, the end of a slide and the delayed calls all carry this target, so none of
    // them runs on a disabled controller.
    Engine::Tweens::KillTarget(this);
}

void PlayerController::TakeLanes() {
    _availableLanes = _trackManager ? _trackManager->Lanes() : std::vector<float>{0.0f};
    // The list is never left empty, because other methods index it without a check. The start lane
    // is the middle one: index 1 of 3 lanes, index 2 of 4.
    if (_availableLanes.empty()) _availableLanes = {0.0f};
    _currentLaneIndex = static_cast<int>(_availableLanes.size()) / 2;
    _previousLaneIndex = _currentLaneIndex;
    _startY = GetTransform().Position().y;
    _startX = GetTransform().Position().x;
}

void PlayerController::PlaceForStart() {
    // Lanes are read again at each start, which also puts both lane indexes back to the middle.
    TakeLanes();
    if (_bumperMovement && _trackManager)
        _bumperMovement->SetMaxSpeed(_trackManager->CurrentSpeed());
}

void PlayerController::Initialize(GameSO* gameData) {
    StartCoroutine(InitializeRoutine(gameData));
}

Engine::Task<> PlayerController::InitializeRoutine(GameSO* gameData) {
    _gameData = gameData;
    if (_runnerScoring) _runnerScoring->Initialize();
    PlaceForStart();
    if (!InTutorial()) EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(gameData);
    // Real seconds, so a changed time scale does not alter the wait.
    co_await Engine::RealSeconds(3.5);
    EventManager::Get<GameEvent::OnSoftSlowDown>().Invoke();
    _isMoving = true;
    // Raised last: this event opens the InputReader, and by then the runner is already moving.
    EventManager::Get<GameEvent::OnPlayerMoveable>().Invoke();
}

void PlayerController::TutorialInitialize() {
    StartCoroutine(TutorialInitializeRoutine());
}

Engine::Task<> PlayerController::TutorialInitializeRoutine() {
    PlaceForStart();
    // The lessons need the swipes; the reset shuts the reader again until the real match.
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    // A shorter wait than in the match. OnPlayerMoveable is not raised on this path, which is why
    // the inputs were opened by hand above.
    co_await Engine::RealSeconds(1.0);
    EventManager::Get<GameEvent::OnSoftSlowDown>().Invoke();
    _isMoving = true;
}

// Works on the ground state found by the previous Update, since the sphere check comes after this
// call.
void PlayerController::VerticalStep(float dt) {
    if (_isGrounded) {
        // The bumper's height is undone before a waiting jump is handled, so a jump on the landing
        // frame already uses the normal height.
        if (_waitingEndBump) {
            _waitingEndBump = false;
            EventManager::Get<GameEvent::OnBumper>().Invoke(false);
            _jumpHeight = _originalJumpHeight;
            _gravity = _originalGravity;
        }
        // A small downward speed keeps the runner pressed to the ground instead of letting the
        // fall speed build up.
        if (_currentVerticalVelocity < 0.0f) _currentVerticalVelocity = -2.0f;
        if (_requestedJump) {
            _requestedJump = false;
            if (_animator) {
                // A fall left over from an earlier jump must not end this one at once.
                _animator->ResetTrigger("isFalling");
                _animator->CrossFade("Base Layer.Jump", 0.2f);
            }
            _isJumping = true;
            // The take-off speed that peaks at `_jumpHeight`, from v² = -2gh; gravity must be
            // negative. A height of 2 with gravity -25 gives sqrt(100) = 10.
            _currentVerticalVelocity = std::sqrt(_jumpHeight * -2.0f * _gravity);
            SfxRequest::Play(_jumpSFX);
        }
    }
    // The first step with a negative velocity marks the top of the jump; clearing `_isJumping`
    // makes the trigger fire once per jump.
    if (_isJumping && _currentVerticalVelocity < 0.0f) {
        if (_animator) _animator->SetTrigger("isFalling");
        _isJumping = false;
    }
    if (_currentVerticalVelocity < _terminalVelocity) _currentVerticalVelocity += _gravity * dt;
}

void PlayerController::Update() {
    float dt = Engine::Time::DeltaTime();
    VerticalStep(dt);

    Vector3 position = GetTransform().Position();
    _isGrounded = Physics3DWorld::Get().CheckSphere(position - Vector3{0, _groundedOffset, 0},
                                                    _groundedRadius, _groundLayer, false);
    if (_animator) _animator->SetBool("isGrounded", _isGrounded);

    if (position.y < _runnerSettings->_deathZonePositionY) Fall();

    float speed = _trackManager ? _trackManager->CurrentSpeed() : 0.0f;
    // While movement is off the fall is held too, as both parts go through this one Move.
    if (_isMoving && _characterController) {
        Vector3 forward = GetTransform().Forward();
        _characterController->Move(forward * (speed * dt) +
                                   Vector3{0, _currentVerticalVelocity * dt, 0});
    }
    if (_animator) _animator->SetFloat("speed", speed);
}

void PlayerController::LateUpdate() {
    Vector3 position = GetTransform().Position();
    auto hit = Physics3DWorld::Get().Raycast(position, {0, -1, 0}, 10.0f, _groundLayer, false);
    if (!hit) return;
    // Ground at or above the older point moves the pair on by one. For lower ground both points
    // become the older one, or the runner's position if that is lower still. With the older point
    // at y 0, ground at -1 and the runner at 0.5, both end at y 0.
    if (!(previousLowestPoint.y > hit->point.y)) {
        previousLowestPoint = lowestPoint;
        lowestPoint = hit->point;
    } else {
        Vector3 to = previousLowestPoint.y > position.y ? position : previousLowestPoint;
        previousLowestPoint = to;
        lowestPoint = to;
    }
}

// Index 0 is left, 1 right, 2 jump and 3 slide. Outside the tutorial, or with no list set, each
// move is accepted.
bool PlayerController::MoveAccepted(int index) const {
    if (InTutorial() && _tutorialAcceptedMovements) return (*_tutorialAcceptedMovements)[index];
    return true;
}

void PlayerController::MoveToLane(int laneIndex) {
    // Two lane tweens would pull x towards different lanes, so the running one ends first.
    _changingLaneTween.Kill();
    Engine::Transform* t = &GetTransform();
    // The tween reads the live position because Update keeps carrying the runner forward during
    // the switch. Despite its name, `_changeLaneSpeed` is the duration.
    _changingLaneTween = Engine::Tweens::MoveX(
                             [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); },
                             _availableLanes[static_cast<std::size_t>(laneIndex)], _changeLaneSpeed)
                             .SetUnscaled()
                             .SetTarget(this);
}

float PlayerController::LaneSwitchStart() const {
    if (!IsChangingLanes() || _changeLaneSpeed <= 0.0f) return 0.0f;
    // The part of the running switch still to go, used as the start point of the next clip.
    // Turning round 0.1 s into a 0.4 s switch gives 0.75. Call it before MoveToLane, which
    // replaces the tween it measures.
    return 1.0f - _changingLaneTween.Elapsed() / _changeLaneSpeed;
}

void PlayerController::PlaySwitch(bool towardsLowerLane, float start) {
    if (!_animator) return;
    _animator->CrossFade(towardsLowerLane ? "Base Layer.LeftSwitch" : "Base Layer.RightSwitch",
                         0.1f, start);
}

void PlayerController::ChangeLane(int direction) {
    int target = _currentLaneIndex + direction;
    // A swipe past the outer lane changes nothing and raises no lane event.
    if (target < 0 || target >= static_cast<int>(_availableLanes.size())) return;
    _previousLaneIndex = _currentLaneIndex;
    _currentLaneIndex = target;
    EventManager::Get<GameEvent::OnChangedLane>().Invoke(
        _availableLanes[static_cast<std::size_t>(target)]);
    PlaySwitch(direction < 0, LaneSwitchStart());
    MoveToLane(target);
}

void PlayerController::SwipeLeft() {
    if (!MoveAccepted(0)) return;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Swipe);
    ChangeLane(-1);
}

void PlayerController::SwipeRight() {
    if (!MoveAccepted(1)) return;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Swipe);
    ChangeLane(+1);
}

void PlayerController::Jump() {
    if (!MoveAccepted(2)) return;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Swipe);
    // Only a request; the next VerticalStep on the ground carries it out. A swipe in the air is
    // dropped, not saved for the landing.
    if (_isGrounded) _requestedJump = true;
}

void PlayerController::Slide() {
    if (!MoveAccepted(3)) return;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::Swipe);
    // A second slide would halve the box again while EndSliding restores it once.
    if (_isSliding) return;
    if (_isGrounded) {
        if (PlayerCollider* box = Collider()) box->ToggleSlide(true);
        if (_animator) _animator->CrossFade("Base Layer.Slide", 0.1f);
        _isSliding = true;
        SfxRequest::Play(_rollSFX);
        slideEnd_.Kill();
        slideEnd_ = Engine::Tweens::DelayedCall(_slideDuration, [this] { EndSliding(); })
                        .SetUnscaled()
                        .SetTarget(this);
    } else {
        // In the air the swipe changes the vertical velocity instead; the box and the slide state
        // stay as they are.
        _currentVerticalVelocity += _fastFallGravity;
    }
}

void PlayerController::EndSliding() {
    // ToggleSlide(false) doubles the box's height, so it may run just once per slide.
    if (!_isSliding) return;
    _isSliding = false;
    if (PlayerCollider* box = Collider()) box->ToggleSlide(false);
}

void PlayerController::ChangeToPreviousLane() {
    EventManager::Get<GameEvent::OnChangedLane>().Invoke(
        _availableLanes[static_cast<std::size_t>(_previousLaneIndex)]);
    // The lean follows the way back: towards the lower lane is a left switch.
    PlaySwitch(_previousLaneIndex < _currentLaneIndex, LaneSwitchStart());
    MoveToLane(_previousLaneIndex);
    // Swapped last, because the lean and the target above need the old indexes. Struck on the way
    // from lane 1 to lane 2, the runner ends with current 1 and previous 2.
    std::swap(_currentLaneIndex, _previousLaneIndex);
}

void PlayerController::ChangeToSafeLane() {
    Vector3 p = GetTransform().Position();
    // Lanes are tried by index, not by nearness: from lane 2 of 3, lane 0 is tested before lane 1.
    // A lane is free when a ray forward at the runner's height and z meets no obstacle within
    // `_safeLaneCheckDistance`.
    for (int i = 0; i < static_cast<int>(_availableLanes.size()); ++i) {
        if (i == _currentLaneIndex) continue;
        Vector3 origin{_availableLanes[static_cast<std::size_t>(i)], p.y, p.z};
        if (Physics3DWorld::Get().Raycast(origin, GetTransform().Forward(), _safeLaneCheckDistance,
                                          RunnerLayers::Mask(RunnerLayers::Obstacle), true))
            continue;
        if (_animator) _animator->SetTrigger(i > _currentLaneIndex ? "rightSwitch" : "leftSwitch");
        _previousLaneIndex = _currentLaneIndex;
        _currentLaneIndex = i;
        EventManager::Get<GameEvent::OnChangedLane>().Invoke(
            _availableLanes[static_cast<std::size_t>(i)]);
        MoveToLane(i);
        return;
    }
    // Each other lane is blocked, so the run stops and resumes from a safe point.
    ToggleMovement(false);
    StartCoroutine(MoveToNearestSafePoint());
}

// Only the cost and the show of a hit; PlayerCollider has already chosen the lane and starts the
// invincibility afterwards.
void PlayerController::Hit() {
    if (_animator) _animator->CrossFade("Top Layer.Hit", 0.1f);
    BurstEffect::PlayFromPool(_hitVFX, &GetGameObject(), {0, 1.0f, 0.4f});
    EventManager::Get<GameEvent::OnSlowDown>().Invoke();
    EventManager::Get<GameEvent::OnAddTimer>().Invoke(_runnerSettings->_energyLostOnHit);
    if (_runnerScoring) StartCoroutine(_runnerScoring->SendScore(_runnerScoring->_hit));
}

void PlayerController::StartBumper(float bumperJumpHeight, Vector3 /*startPos*/) {
    // A jump already waiting wins, and the bumper then changes neither the height nor the bump
    // state.
    if (_requestedJump) return;
    _jumpHeight = bumperJumpHeight;
    _requestedJump = true;
    EventManager::Get<GameEvent::OnBumper>().Invoke(true);
    // The delay gives the runner time to leave the ground. Set at once, the flag would make the
    // next grounded step restore the normal height before the jump uses the bumper's.
    Engine::Tweens::DelayedCall(0.1f, [this] { _waitingEndBump = true; })
        .SetUnscaled()
        .SetTarget(this);
}

void PlayerController::ToggleMovement(bool state) {
    // After the end of the game a recovery still under way cannot start the run again.
    if (_gameEnding) return;
    EventManager::Get<GameEvent::OnToggleMovement>().Invoke(state);
    _isMoving = state;
}

void PlayerController::Fall() {
    // Update calls this on each frame below the death zone; the flag keeps it to one recovery at a
    // time.
    if (recovering_) return;
    ToggleMovement(false);
    StartCoroutine(MoveToNearestSafePoint());
}

Engine::Collider3D* PlayerController::GetNearestCheckpoint(
    const std::vector<Engine::Collider3D*>& checkpoints) const {
    Engine::Collider3D* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    Vector3 p = GetTransform().Position();
    for (Engine::Collider3D* c : checkpoints) {
        float d = Vector3::Distance(p, c->GetTransform().Position());
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    // Null when the list is empty; at equal distances the first one found stays.
    return nearest;
}

// With lanes at -2, 0 and 2, x = 1.2 gives index 2. The strict comparison settles a tie for the
// lower index, so x = 1 gives 1.
int PlayerController::NearestLane(float x) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(_availableLanes.size()); ++i)
        if (std::fabs(_availableLanes[static_cast<std::size_t>(i)] - x) <
            std::fabs(_availableLanes[static_cast<std::size_t>(best)] - x))
            best = i;
    return best;
}

Engine::Task<> PlayerController::MoveToNearestSafePoint() {
    recovering_ = true;
    Vector3 p = GetTransform().Position();
    const std::uint32_t mask = RunnerLayers::Mask(RunnerLayers::SafePoint);
    auto points = Physics3DWorld::Get().OverlapSphere(p, kSafePointReach, mask, true);
    // Out of reach of every safe point: the nearest one anywhere, else the start of the
    // current segment, so the run never stays stopped.
    if (points.empty()) points = Physics3DWorld::Get().OverlapSphere(p, 1.0e4f, mask, true);
    Vector3 target;
    if (Engine::Collider3D* nearest = GetNearestCheckpoint(points)) {
        target = nearest->GetTransform().Position();
    } else {
        // Used when no segment's z range holds the runner either.
        target = _originalPosition;
        if (_trackManager) {
            for (TrackSegment* segment : _trackManager->Segments()) {
                Vector3 start, end;
                Engine::Quaternion r;
                segment->GetPointAt(0.0f, start, r);
                segment->GetPointAt(1.0f, end, r);
                if (p.z >= start.z && p.z <= end.z) {
                    // The middle lane, half a unit up and half a unit past the segment's start.
                    target =
                        start + Vector3{_availableLanes[_availableLanes.size() / 2], 0.5f, 0.5f};
                    break;
                }
            }
        }
    }
    // A lane tween left running would drag x away from the safe point after the teleport.
    _changingLaneTween.Kill();
    _currentVerticalVelocity = 0.0f;
    // Both indexes must match the new place, or the next swipe would count from the lane left
    // behind.
    _currentLaneIndex = _previousLaneIndex = NearestLane(target.x);
    if (_characterController)
        _characterController->Teleport(target);
    else
        GetTransform().SetPosition(target);
    // Movement stays off until the frame ends, and `recovering_` holds back another Fall
    // meanwhile.
    co_await Engine::EndOfFrame();
    EventManager::Get<GameEvent::OnSlowDown>().Invoke();
    ToggleMovement(true);
    recovering_ = false;
}

void PlayerController::OnEndGame() {
    // The distance run is the z position in whole units: 128.9 is reported as 128.
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::make_tuple(QuestType::DESTROY_ITEM_NB, QuestData::RUNNER_METER,
                        static_cast<int>(std::floor(GetTransform().Position().z))));
    _gameEnding = true;
    if (_trackManager) _trackManager->Stop();
    Engine::Tweens::DelayedCall(0.5f,
                                [this] {
                                    if (_animator) _animator->SetTrigger("onEnd");
                                    // Written directly, since ToggleMovement does nothing once
                                    // `_gameEnding` is set.
                                    _isMoving = false;
                                })
        .SetUnscaled()
        .SetTarget(this);
}

void PlayerController::ResetPlayer() {
    // Drops the tutorial's limits, so each move is accepted again.
    _tutorialAcceptedMovements.reset();
    _isMoving = false;
    // Ended before the teleport, or it would keep pulling x towards its lane. The lane indexes are
    // not touched here; PlaceForStart sets them at the next start.
    _changingLaneTween.Kill();
    if (_characterController)
        _characterController->Teleport(_originalPosition);
    else
        GetTransform().SetPosition(_originalPosition);
    if (_trackManager) _trackManager->Stop();
    if (_animator) {
        _animator->SetFloat("speed", 0.0f);
        _animator->SetBool("isGrounded", true);
    }
    if (_camera) _camera->ResetCamera();
}

}  // namespace Velmora::Runner
