#pragma once

#include <optional>

#include "engine/render/rect.hpp"
#include "engine/render/renderer.hpp"

namespace Velmora::Engine {

// A picture: a whole texture or a part of one (source in texture pixels).
struct Sprite {
    TextureId texture = kNoTexture;
    std::optional<Rect> source;
    Vector2 size;  // natural size in pixels

    bool IsValid() const { return texture != kNoTexture; }
};

}  // namespace Velmora::Engine
