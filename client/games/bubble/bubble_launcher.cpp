/*
 * Flies a shot bubble along the hit points of its cast path and lands it in a grid cell.
 * Initialize has to run before LaunchBubble, which uses the bubble it stored. After that two loops
 * share the path: Update recasts it each frame, and FixedUpdate moves the bubble towards the
 * current hit and tests for the landing. The landing is a short tween, and when it ends the bubble
 * is placed on the grid and OnBubbleLaunchedStopped tells the listeners.
 */
#include "client/games/bubble/bubble_launcher.hpp"

#include <algorithm>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/tween/object_tweens.hpp"

namespace Velmora::Bubble {

namespace {
Engine::Vector2 Flat(Engine::Vector3 p) {
    return {p.x, p.y};
}
}  // namespace

void BubbleLauncher::Initialize(Bubble& bubble, float speed) {
    _bubble = &bubble;
    _speed = speed;
    _stopped = false;
}

void BubbleLauncher::LaunchBubble(const RaycastData& raycastData, Engine::Vector2 pos,
                                  Engine::Vector2 dir) {
    if (_isLaunched) return;
    _isLaunched = true;
    _stopped = false;
    if (BubbleManager* manager = BubbleManager::Instance()) {
        SfxRequest::Play(manager->GetSounds().throwSFX);
    }
    GetTransform().SetParent(nullptr, true);
    _raycastData = raycastData;
    // Starting at -1 makes the first GetDirection pick hit 0 and measure from the launch point.
    // The path, _pos and _dir must be set before that call.
    _pointIndex = -1;
    _pos = pos;
    _dir = dir;
    _direction = GetDirection();
    _bubble->Physics().SetKinematic();
}

// Each call moves on to the next hit and stays on the last one: with three hits the index runs 0,
// 1, 2, 2. When the bubble already sits on the target the difference has no direction, so the old
// one is kept.
Engine::Vector2 BubbleLauncher::GetDirection() {
    int last = static_cast<int>(_raycastData.hits.size()) - 1;
    if (last < 0) return _dir;
    _pointIndex = std::min(_pointIndex + 1, last);
    Engine::Vector2 start = _pointIndex == 0 ? _pos : Flat(GetTransform().Position());
    Engine::Vector2 target = _raycastData.hits[static_cast<std::size_t>(_pointIndex)].centroid;
    Engine::Vector2 d = (target - start).Normalized();
    return (d.x == 0.0f && d.y == 0.0f) ? _direction : d;
}

void BubbleLauncher::Cancel() {
    Engine::Tweens::KillTarget(&GetTransform());
    _isLaunched = false;
    _stopped = true;
    _bubble = nullptr;
}

void BubbleLauncher::Update() {
    if (!_bubble) return;
    RaycastData path = RaycastManager::RaycastHit2D(_pos, _dir, &_bubble->GetGameObject());
    // A recast that meets nothing keeps the last path, so the flight never loses its target.
    if (!path.hits.empty()) {
        _raycastData = std::move(path);
        int last = static_cast<int>(_raycastData.hits.size()) - 1;
        // A new path can be shorter: index 2 on a path of two hits becomes 1.
        _pointIndex = std::min(_pointIndex, last);
    }
}

void BubbleLauncher::FixedUpdate() {
    if (_isLaunched) MoveBubble();
}

void BubbleLauncher::MoveBubble() {
    CameraManager* camera = CameraManager::Instance();
    auto [topRight, bottomLeft] =
        camera ? camera->GetScreenBounds()
               : std::pair<Engine::Vector2, Engine::Vector2>{{1e6f, 1e6f}, {-1e6f, -1e6f}};
    float step = _speed * Engine::Time::FixedDeltaTime();
    Engine::Vector3 p = GetTransform().Position();
    Engine::Vector2 before = _direction;
    float x = p.x + _direction.x * step;
    if (x < bottomLeft.x || x > topRight.x) {
        x = x < bottomLeft.x ? bottomLeft.x : topRight.x;
        _direction = GetDirection();
    }
    // The step that reaches a side keeps its old vertical slope; the new direction counts from the
    // next step.
    float y = p.y + before.y * step;
    GetTransform().SetPosition({x, y, p.z});
    if (!(_direction == before)) {
        if (auto* colour = dynamic_cast<ColorBubble*>(_bubble)) colour->PlayImpact({x, y});
    }

    int last = static_cast<int>(_raycastData.hits.size()) - 1;
    // Landing is tested on the last leg only, so bubbles near an earlier leg cannot stop the shot.
    if (last < 0 || _pointIndex != last) return;
    const Engine::CastHit2D& end = _raycastData.hits.back();
    Engine::Vector2 here{x, y};
    Engine::Vector2 toPoint = end.centroid - here;
    float dist = toPoint.Length();
    // Ends a flight that has passed its end point, as on a path ending at the ceiling. With the
    // end at (0, 5), the bubble at (0, 5.6) and direction (0, 1), the dot product is -0.6 and the
    // distance 0.6, so it stops.
    if (dist > 0.5f && Engine::Vector2::Dot(_direction, toPoint) < 0.0f) {
        StopBubble(nullptr);
        return;
    }
    if (end.collider && end.collider->GetGameObject().CompareTag(Tags::Bubble) && dist < 0.5f) {
        Bubble* touched = end.collider->GetGameObject().GetComponent<Bubble>();
        if (touched && touched->HasFlag(BubbleFlag::Pinned)) StopBubble(touched);
    }
}

// Settles onto the landing cell over 0.1 s; the path is still recast meanwhile, so the
// cell is read again when the move ends.
void BubbleLauncher::StopBubble(Bubble* bubbleCollided) {
    if (_stopped) return;
    _stopped = true;
    // MoveBubble stops here, but _bubble stays set so that Update can go on recasting.
    _isLaunched = false;
    _touched = bubbleCollided ? bubbleCollided->RefAs<Bubble>() : Engine::ObjectRef<Bubble>{};
    Engine::Vector2 target = BubbleUtils::GridToWorldPos(_raycastData.gridPositionNearBubble);
    if (auto* colour = dynamic_cast<ColorBubble*>(_bubble)) colour->PlayImpact(target);
    Engine::Tweens::Move(GetTransform(), {target.x, target.y, 0.0f}, 0.1f).OnComplete([this] {
        LaunchFinished();
    });
}

void BubbleLauncher::LaunchFinished() {
    Bubble* bubble = _bubble;
    if (!bubble) return;
    // Cleared before the bubble is placed, which ends the recasts and makes a second call return
    // early.
    _bubble = nullptr;
    bubble->InitiateBubble(_raycastData.gridPositionNearBubble);
    Bubble* touched = _touched.Get();
    _touched = {};
    if (!touched) touched = bubble->Neighbours[0];
    EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Invoke(
        std::tuple<Bubble*, Bubble*>{bubble, touched});
}

}  // namespace Velmora::Bubble
