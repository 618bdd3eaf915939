/*
 * Drives the runner the way a hand would: each update asks Decide for at most one move and turns
 * it into a swipe on the input system, so the game gets it by the same road as a player's. Decide
 * reads the player's lanes and state and the track's speed, and looks ahead with NearestAhead,
 * LaneFree, GroundAhead and Attraction, which query physics and change nothing. Its checks run by
 * urgency: harm, then gaps, bumpers and pick-ups. Send starts a cooldown, and Update holds back
 * until that has run out and the injector is idle.
 */
#include "client/games/runner/runner_auto_player.hpp"

#include <algorithm>
#include <cmath>

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_scene.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/physics3d_world.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Runner {

using Engine::Physics3DWorld;
using Engine::Vector3;

namespace {
constexpr std::uint32_t kHarm =
    RunnerLayers::Mask(RunnerLayers::Obstacle) | RunnerLayers::Mask(RunnerLayers::SmallObstacle);
constexpr std::uint32_t kBumper = RunnerLayers::Mask(RunnerLayers::Bumper);
constexpr std::uint32_t kGood =
    RunnerLayers::Mask(RunnerLayers::Coin) | RunnerLayers::Mask(RunnerLayers::Bonus);
constexpr float kFront = 0.5f;  // half the runner's depth
}  // namespace

// Looks for a bot below the scene root before adding one, so a second call returns the same bot
// and two never swipe at once. The player and the track must both exist already, since the bot
// keeps bare pointers to them.
RunnerAutoPlayer* RunnerAutoPlayer::AttachToRunningGame() {
    Engine::GameObject* root = Engine::GameObject::Find(kSceneName);
    if (!root) return nullptr;
    if (auto* existing = root->GetComponentInChildren<RunnerAutoPlayer>()) return existing;
    auto* player = root->GetComponentInChildren<PlayerController>();
    auto* track = root->GetComponentInChildren<TrackManager>();
    if (!player || !track) return nullptr;
    return &root->AddComponent<RunnerAutoPlayer>(player, track);
}

// OnEnd clears moveable_, but that alone would not stop the bot: Update also accepts open input
// with a moving runner, which is why it checks IsGameEnding first.
void RunnerAutoPlayer::Awake() {
    SubscribeWhileEnabled<GameEvent::OnPlayerMoveable>(this, &RunnerAutoPlayer::OnMoveable);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &RunnerAutoPlayer::OnEnd);
}

// The box covers one lane from the runner's origin to range ahead, 0.8 wide and from y 0 to 3.
// Distance counts from the runner's front, 0.5 past the origin, so it turns negative once a thing
// overlaps the runner. With the origin at z 10, a near face at z 14 gives 3.5. The lane must be
// valid, as it indexes the lanes unchecked.
std::optional<RunnerAutoPlayer::Thing> RunnerAutoPlayer::NearestAhead(int lane, float range,
                                                                      std::uint32_t mask) const {
    Vector3 p = player_->GetTransform().Position();
    float x = player_->AvailableLanes()[static_cast<std::size_t>(lane)];
    Vector3 centre{x, 1.5f, p.z + range * 0.5f};
    std::optional<Thing> best;
    for (Engine::Collider3D* c :
         Physics3DWorld::Get().OverlapBox(centre, {0.4f, 1.5f, range * 0.5f}, mask, true)) {
        if (!c->IsActiveAndEnabled()) continue;
        float distance = c->BoundsMin().z - (p.z + kFront);
        if (c->BoundsMax().z < p.z - kFront) continue;  // already passed
        if (!best || distance < best->distance)
            best = Thing{distance, c->BoundsMin().y, c->BoundsMax().y, c->GetGameObject().Layer()};
    }
    return best;
}

// The bounds test comes first because both helpers index the lanes with this number; Decide passes
// lane - 1 and lane + 1 without checking them. Ground is probed at a single point, at most 6
// ahead.
bool RunnerAutoPlayer::LaneFree(int lane, float range) const {
    if (lane < 0 || lane >= static_cast<int>(player_->AvailableLanes().size())) return false;
    auto thing = NearestAhead(lane, range, kHarm);
    return !thing && GroundAhead(lane, std::min(range, 6.0f));
}

// Casts down from y 0.5 over a length of 2, so ground counts when its surface lies between 0.5 and
// -1.5.
bool RunnerAutoPlayer::GroundAhead(int lane, float distance) const {
    Vector3 p = player_->GetTransform().Position();
    float x = player_->AvailableLanes()[static_cast<std::size_t>(lane)];
    return Physics3DWorld::Get()
        .Raycast({x, 0.5f, p.z + distance}, {0, -1, 0}, 2.0f,
                 RunnerLayers::Mask(RunnerLayers::Ground), false)
        .has_value();
}

// Gives -1 for a lane that does not exist, 0 for an empty one and 1 when a coin, bonus or bumper
// is in range. Decide asks for more than 0 on a side lane, so it never steers off the track.
int RunnerAutoPlayer::Attraction(int lane, float range) const {
    if (lane < 0 || lane >= static_cast<int>(player_->AvailableLanes().size())) return -1;
    auto thing = NearestAhead(lane, range, kGood | kBumper);
    return thing ? 1 : 0;
}

std::optional<RunnerAutoPlayer::Move> RunnerAutoPlayer::Decide() const {
    float speed = track_ ? track_->CurrentSpeed() : 0.0f;
    if (speed < 2.0f || player_->IsChangingLanes()) return std::nullopt;
    int lane = player_->CurrentLaneIndex();
    // Room a lane change needs, growing with speed: at speed 10 it is 0.75 * 10 + 2 = 9.5.
    const float changeRange = (0.4f + 0.35f) * speed + 2.0f;

    auto harm = NearestAhead(lane, speed * 1.2f + 2.0f, kHarm);
    // Harm overlapping the runner's front by more than 0.2 is too late to answer, so it skips
    // these reactions; it still blocks the steering to pick-ups below.
    if (harm && harm->distance >= -0.2f) {
        bool low = harm->top <= 0.85f;
        bool high = harm->bottom >= 1.05f;
        // Under a bar the slide waits until contact is near: at speed 10, until 1.8 away.
        // Returning nothing before that keeps the bot from starting another move in the meantime.
        if (high && player_->IsGrounded()) {
            if (harm->distance <= speed * 0.15f + 0.3f) return Move::Slide;
            return std::nullopt;
        }
        if (low && player_->IsGrounded() && harm->distance <= 7.0f && harm->distance >= 3.0f)
            return Move::Jump;
        // Too tall to jump and too low to slide under, such as a wall from 0 to 2. Left is tried
        // before right, so it wins when both lanes are free.
        if (!low && !high) {
            for (int side : {-1, 1}) {
                int order = lane + side;
                if (LaneFree(order, changeRange)) return side < 0 ? Move::Left : Move::Right;
            }
            if (player_->IsGrounded() && harm->distance <= 7.0f && harm->distance >= 3.0f)
                return Move::Jump;  // boxed in: a jump at least keeps the run going
        }
        // Closer than 3 it is too late to start a jump, or one is already under way; the bot holds
        // its lane instead of steering for coins.
        if (low && harm->distance < 3.0f) return std::nullopt;
    }

    // A gap ahead: jump just before it.
    if (player_->IsGrounded() && GroundAhead(lane, 0.5f) && !GroundAhead(lane, 2.5f))
        return Move::Jump;

    // Slides at the last moment, within 1.5 at speed 10. The IsSliding test keeps it from swiping
    // again while the slide lasts.
    auto bumper = NearestAhead(lane, speed * 0.5f + 1.0f, kBumper);
    if (bumper && player_->IsGrounded() && !player_->IsSliding() &&
        bumper->distance <= speed * 0.12f + 0.3f)
        return Move::Slide;

    // Pick-ups count only when no harm lies within the room for a lane change, and the bot leaves
    // its lane only if that lane has nothing to collect within 20.
    if (!harm || harm->distance > changeRange) {
        const float lookAhead = 20.0f;
        if (Attraction(lane, lookAhead) == 0) {
            for (int side : {-1, 1}) {
                if (Attraction(lane + side, lookAhead) > 0 && LaneFree(lane + side, changeRange))
                    return side < 0 ? Move::Left : Move::Right;
            }
        }
    }
    return std::nullopt;
}

// The swipe starts mid-screen and covers a tenth of the height in either direction, 192 on a 1920
// high screen. Screen y grows downwards, so a jump subtracts.
void RunnerAutoPlayer::Send(Move move) {
    Engine::Vector2 screen{1080, 1920};
    if (const Engine::Camera* camera = Engine::Camera::Main()) screen = camera->ScreenSize();
    Engine::Vector2 from{screen.x * 0.5f, screen.y * 0.5f};
    float delta = screen.y * 0.1f;
    Engine::Vector2 to = from;
    switch (move) {
        case Move::Left:
            to.x -= delta;
            break;
        case Move::Right:
            to.x += delta;
            break;
        case Move::Jump:
            to.y -= delta;
            break;
        case Move::Slide:
            to.y += delta;
            break;
    }
    injector_.Swipe(from, to, 1);
    ++gestures_;
    // The next update lowers this to 1 and returns; the one after reaches 0 and may decide again,
    // so one update is always skipped after a swipe.
    cooldown_ = 2;
}

void RunnerAutoPlayer::Update() {
    if (!player_ || player_->IsGameEnding()) return;
    // The tutorial's lessons are played by their own player.
    if (MatchSession::Current().IsInTutorial()) return;
    // Attached late, it sees the open input instead of the notification.
    const bool inputOpen = Engine::InputSystem::Main().Press().IsEnabled();
    if (!moveable_ && !(inputOpen && player_->IsMoving())) return;
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ > 0 || !injector_.IsIdle()) return;
    if (auto move = Decide()) Send(*move);
}

}  // namespace Velmora::Runner
