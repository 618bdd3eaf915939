#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// An axis-aligned rectangle in screen pixels: (x, y) is the top-left corner, y grows downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float left = a.x > b.x ? a.x : b.x;
        float top = a.y > b.y ? a.y : b.y;
        float right = a.Right() < b.Right() ? a.Right() : b.Right();
        float bottom = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
        if (right <= left || bottom <= top) return {left, top, 0.0f, 0.0f};
        return {left, top, right - left, bottom - top};
    }
};

}  // namespace Velmora::Engine
