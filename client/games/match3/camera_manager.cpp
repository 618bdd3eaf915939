#include "client/games/match3/camera_manager.hpp"

#include "client/games/match3/fit_sprite_to_camera_frame.hpp"

namespace Velmora::Match3 {

void CameraManager::Initialize(const CellBounds& bounds) {
    // Cells are one unit wide and the grid sits at the origin: the middle of the bounds in
    // cell units, plus half a cell, is the middle of the board in the world.
    const float x =
        static_cast<float>(bounds.position.x) + static_cast<float>(bounds.size.x) * 0.5f + 0.5f;
    const float y =
        static_cast<float>(bounds.position.y) + static_cast<float>(bounds.size.y) * 0.5f + 0.5f;
    camera_.SetPosition({x, y, -10.0f});
    const Engine::Vector2 screen = camera_.ScreenSize();
    const float aspect = screen.x > 0.0f ? screen.y / screen.x : 16.0f / 9.0f;
    camera_.SetOrthographicSize(aspect *
                                ((static_cast<float>(bounds.size.x) + 1.0f) * 0.5f + kSideMargin));
    for (const auto& shadow : shadows) {
        if (FitSpriteToCameraFrame* sprite = shadow.Get()) sprite->Fit(camera_);
    }
}

void CameraManager::Reset() {
    camera_.SetPosition({0.0f, 0.0f, -10.0f});
    camera_.SetOrthographicSize(kResetSize);
}

void CameraManager::OnEnable() {
    previousMain_ = Engine::Camera::Main();
    Engine::Camera::SetMain(&camera_);
}

void CameraManager::OnDisable() {
    if (Engine::Camera::Main() == &camera_) Engine::Camera::SetMain(previousMain_);
}

}  // namespace Velmora::Match3
