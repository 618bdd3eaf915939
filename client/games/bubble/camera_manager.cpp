/*
 * Sizes an orthographic view to the board and slides the rig vertically after the lowest bubble.
 * CheckLowestBubble turns the board into a target height, and Update steps the rig towards it as
 * long as MayMove agrees. The camera does not follow the rig's transform by itself, so code that
 * moves the rig calls SyncCamera afterwards. SetupWalls reads the camera's bounds, so it belongs
 * after SetSize.
 */
#include "client/games/bubble/camera_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/games/bubble/bubble.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Bubble {

void CameraManager::Awake() {
    instance_.Claim(*this, Engine::DuplicatePolicy::Stay);
    SyncScreen();
    SyncCamera();
}

void CameraManager::OnEnable() {
    previousMain_ = Engine::Camera::Main();
    Engine::Camera::SetMain(&camera_);
}

void CameraManager::OnDisable() {
    // Hands the main camera back only if this one still holds the role, so a camera made main in
    // the meantime stays.
    if (Engine::Camera::Main() == &camera_) Engine::Camera::SetMain(previousMain_);
}

void CameraManager::Update() {
    SyncScreen();
    Follow(Engine::Time::DeltaTime());
}

void CameraManager::OnDestroy() {
    instance_.Release(*this);
}

void CameraManager::SyncScreen() {
    Engine::Vector2 screen = Engine::UiSystem::Main().ScreenSize();
    // A zero or negative size is ignored, which keeps the last usable aspect.
    if (screen.x > 0.0f && screen.y > 0.0f && !(screen == camera_.ScreenSize()))
        camera_.SetScreenSize(screen);
}

void CameraManager::SyncCamera() {
    Engine::Vector3 rig = GetTransform().Position();
    camera_.SetPosition({rig.x, rig.y, -10.0f});
}

void CameraManager::AnchorToBottom(Engine::GameObject* child, float height) {
    anchors_.push_back({child, false, height});
    PlaceAnchors();
}

void CameraManager::AnchorToTop(Engine::GameObject* child, float depth) {
    anchors_.push_back({child, true, depth});
    PlaceAnchors();
}

void CameraManager::PlaceAnchors() {
    float s = camera_.OrthographicSize();
    for (const Anchor& anchor : anchors_) {
        if (!anchor.child) continue;
        Engine::Transform& t = anchor.child->GetTransform();
        Engine::Vector3 local = t.LocalPosition();
        // The camera sits at the rig's height, so in rig space the view's edges are at plus and
        // minus the half-height. With s = 8, an offset of 2 gives -6 from the bottom and 6 from
        // the top.
        local.y = anchor.fromTop ? s - anchor.offset : -s + anchor.offset;
        t.SetLocalPosition(local);
    }
}

void CameraManager::SetSize(int columnSpan) {
    if (_sizeDone) return;
    _sizeDone = true;
    Engine::Vector2 screen = camera_.ScreenSize();
    float ratio = screen.x > 0.0f ? screen.y / screen.x : 16.0f / 9.0f;
    // Half the width in units, scaled to a half-height: 11 columns on a 9:16 screen give (12 * 0.5
    // + 0.3) * 16 / 9 = 11.2.
    float halfHeight = ((static_cast<float>(columnSpan) + 1.0f) * 0.5f + 0.3f) * ratio;
    // Read before the size changes: it is the edge that must stay put. From rig height 0 and
    // half-height 5 the top is 5, so a new half-height of 11.2 moves the rig to -6.2.
    float top = GetTransform().Position().y + camera_.OrthographicSize();
    camera_.SetOrthographicSize(halfHeight);
    Engine::Vector3 rig = GetTransform().Position();
    GetTransform().SetPosition({rig.x, top - halfHeight, rig.z});
    PlaceAnchors();
    SyncCamera();
}

std::pair<Engine::Vector2, Engine::Vector2> CameraManager::GetScreenBounds() const {
    float s = camera_.OrthographicSize();
    float a = camera_.Aspect();
    Engine::Vector3 c = camera_.Position();
    return {{c.x + s * a - 0.5f, c.y + 0.7f * s}, {c.x - s * a + 0.5f, c.y - 0.7f * s}};
}

void CameraManager::SetupWalls() {
    auto [topRight, bottomLeft] = GetScreenBounds();
    float rigX = GetTransform().Position().x;
    // The bounds are in world space and the wall's position is local, hence the subtraction of
    // rigX.
    if (_leftBorder)
        _leftBorder->GetTransform().SetLocalPosition({bottomLeft.x - 1.0f - rigX, 0.0f, 0.0f});
    if (_rightBorder)
        _rightBorder->GetTransform().SetLocalPosition({topRight.x + 1.0f - rigX, 0.0f, 0.0f});
}

void CameraManager::CheckLowestBubble(const std::vector<std::vector<Bubble*>>& board) {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    for (const auto& row : board) {
        for (const Bubble* bubble : row) {
            if (!bubble) continue;
            float y = bubble->GetTransform().Position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    // Without a bubble both extremes keep their starting values, lowest above highest, and the
    // previous target stands.
    if (lowest > highest) return;
    _topBubbleY = highest;
    float rigY = GetTransform().Position().y;
    float pivotY = _cameraPivot ? _cameraPivot->GetTransform().Position().y : rigY;
    // The target is the rig's height, not the pivot's. With the pivot 3 below the rig and the
    // lowest bubble at -4, the rig goes to -1 and the pivot lands on -4.
    _targetY = lowest + (rigY - pivotY);
    hasTarget_ = true;
}

bool CameraManager::MayMove() const {
    if (!hasTarget_) return false;
    float rigY = GetTransform().Position().y;
    if (_targetY < rigY) return true;
    float topY =
        _topPivot ? _topPivot->GetTransform().Position().y : rigY + camera_.OrthographicSize();
    return topY <= _topBubbleY + kTopMargin;
}

bool CameraManager::IsSettled() const {
    // Exact comparison works because Follow's last step assigns _targetY itself.
    return !MayMove() || GetTransform().Position().y == _targetY;
}

void CameraManager::Follow(float deltaTime) {
    if (!MayMove()) return;
    Engine::Vector3 rig = GetTransform().Position();
    float gap = _targetY - rig.y;
    float step = kFollowSpeed * deltaTime;
    // Snaps once the gap fits in one step, so the rig cannot swing around its target: a 0.02 s
    // frame moves at most 0.2 units.
    rig.y = std::abs(gap) <= step ? _targetY : rig.y + std::copysign(step, gap);
    GetTransform().SetPosition(rig);
    SyncCamera();
}

}  // namespace Velmora::Bubble
