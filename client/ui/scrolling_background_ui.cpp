/*
 * Shifts the origin of the picture's UV rectangle each frame and writes it back, leaving its size
 * and so the tiling unchanged.
 */
#include "client/ui/scrolling_background_ui.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace Velmora {

void ScrollingBackgroundUI::Update() {
    if (!_imageToScroll) return;
    Engine::Vector2 shift = -_direction.Normalized() * (Engine::Time::DeltaTime() * _speed);
    Engine::Rect uv = _imageToScroll->UvRect();
    uv.x += shift.x;
    uv.y += shift.y;
    _imageToScroll->SetUvRect(uv);
}

}  // namespace Velmora
