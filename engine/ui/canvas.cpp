/*
 * Places a canvas in the tree, works out its reference-to-screen scale, and keeps it registered
 * with the UI system between enable and disable.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Engine {

bool Canvas::IsRootCanvas() const {
    GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

bool Canvas::IsSortingRoot() const {
    return IsRootCanvas() || overrideSorting_;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    // Blending logarithms balances the two ratios: width ratio 2 and height ratio 0.5 give 1 and
    // -1, which at match 0.5 cancel to scale 1.
    return std::pow(2.0f, w + (h - w) * match);
}

void Canvas::OnEnable() {
    UiSystem::Main().RegisterCanvas(*this);
}
void Canvas::OnDisable() {
    UiSystem::Main().UnregisterCanvas(*this);
}

}  // namespace Velmora::Engine
