#pragma once

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora::Engine {

// A picture (or, without one, a plain shape) in the world, centred on its object's position
// and turned and scaled with it. Size is in world units before the object's scale.
class SpriteRenderer : public Component {
  public:
    enum class Shape { Rectangle, Circle };

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = sprite; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    // Higher orders draw later (on top); ties go by distance, farther first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Sprite sprite_;
    Color color_ = Color::White();
    Vector2 size_{1.0f, 1.0f};
    Shape shape_ = Shape::Rectangle;
    int sortingOrder_ = 0;
};

}  // namespace Velmora::Engine
