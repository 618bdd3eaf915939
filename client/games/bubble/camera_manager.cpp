#include "client/games/bubble/camera_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Bubble {

void CameraManager::Awake() {
    if (!instance_) instance_ = this;
    SyncScreen();
}

void CameraManager::Update() {
    SyncScreen();
}

void CameraManager::SyncScreen() {
    Engine::Vector2 screen = Engine::UiSystem::Main().ScreenSize();
    if (screen.x > 0.0f && screen.y > 0.0f && !(screen == camera_.ScreenSize()))
        camera_.SetScreenSize(screen);
}

void CameraManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void CameraManager::SetSize(int columnSpan, float centerX, float topY) {
    if (_sizeDone) return;
    _sizeDone = true;
    Engine::Vector2 screen = camera_.ScreenSize();
    float ratio = screen.x > 0.0f ? screen.y / screen.x : 16.0f / 9.0f;
    float halfHeight = ((static_cast<float>(columnSpan) + 1.0f) * 0.5f + 0.3f) * ratio;
    camera_.SetOrthographicSize(halfHeight);
    camera_.SetPosition({centerX, topY - halfHeight, -10.0f});
}

std::pair<Engine::Vector2, Engine::Vector2> CameraManager::GetScreenBounds() const {
    float s = camera_.OrthographicSize();
    float a = camera_.Aspect();
    Engine::Vector3 c = camera_.Position();
    return {{c.x + s * a - 0.5f, c.y + 0.7f * s}, {c.x - s * a + 0.5f, c.y - 0.7f * s}};
}

void CameraManager::SetupWalls() {
    auto [topRight, bottomLeft] = GetScreenBounds();
    float y = camera_.Position().y;
    if (_leftBorder) _leftBorder->GetTransform().SetPosition({bottomLeft.x - 1.0f, y, 0.0f});
    if (_rightBorder) _rightBorder->GetTransform().SetPosition({topRight.x + 1.0f, y, 0.0f});
}

}  // namespace Velmora::Bubble
