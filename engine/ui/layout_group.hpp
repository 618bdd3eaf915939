#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class RectTransform;

// Sizes a layout group uses for a child instead of its own rectangle.
class LayoutElement : public Component {
  public:
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }
    void SetPreferredSize(float width, float height) {
        preferredWidth_ = width;
        preferredHeight_ = height;
    }
    // Left out of the layout (placed by hand).
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

  private:
    float preferredWidth_ = -1.0f;  // < 0: use the child's own size
    float preferredHeight_ = -1.0f;
    bool ignoreLayout_ = false;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Where the children sit inside the group when they take less room than it has.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Places the active children of its element; runs in every layout pass before the children
// are laid out. Children are anchored to the group's top-left corner, keeping their pivots.
// With fitting on, the group's own size follows its content (a content-size fitter).
class LayoutGroup : public Component {
  public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { padding_ = padding; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    ChildAlignment GetChildAlignment() const { return alignment_; }
    void SetChildAlignment(ChildAlignment a) { alignment_ = a; }
    // Stretch children across the other axis (width for a vertical group, height for a
    // horizontal one).
    bool ControlChildCrossSize() const { return controlCross_; }
    void SetControlChildCrossSize(bool value) { controlCross_ = value; }
    void SetFitContent(bool horizontal, bool vertical) {
        fitHorizontal_ = horizontal;
        fitVertical_ = vertical;
    }

    // Called by the layout pass with the group's own rectangle already computed.
    void Arrange(RectTransform& self);
    // The size the content needs, padding included.
    virtual Vector2 PreferredSize(RectTransform& self) = 0;

  protected:
    struct Item {
        RectTransform* rect;
        Vector2 size;
    };
    virtual void Place(RectTransform& self, std::vector<Item>& items) = 0;
    std::vector<Item> Items(RectTransform& self);
    // Puts a child's top-left corner at (x, y) from the group's top-left (y downwards).
    static void PlaceChild(RectTransform& self, RectTransform& child, float x, float y,
                           Vector2 size);
    Vector2 AlignmentFraction() const;

    Padding padding_;
    float spacing_ = 0.0f;
    ChildAlignment alignment_ = ChildAlignment::UpperCenter;
    bool controlCross_ = false;
    bool fitHorizontal_ = false;
    bool fitVertical_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    Vector2 PreferredSize(RectTransform& self) override;

  protected:
    void Place(RectTransform& self, std::vector<Item>& items) override;
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    Vector2 PreferredSize(RectTransform& self) override;

  protected:
    void Place(RectTransform& self, std::vector<Item>& items) override;
};

// Fixed-size cells filled row by row, with a fixed number of columns (0: as many as fit).
class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) { cellSize_ = size; }
    Vector2 CellSpacing() const { return cellSpacing_; }
    void SetCellSpacing(Vector2 spacing) { cellSpacing_ = spacing; }
    int Columns() const { return columns_; }
    void SetColumns(int columns) { columns_ = columns; }

    Vector2 PreferredSize(RectTransform& self) override;

  protected:
    void Place(RectTransform& self, std::vector<Item>& items) override;

  private:
    int ColumnCount(float width) const;
    Vector2 cellSize_{100, 100};
    Vector2 cellSpacing_{0, 0};
    int columns_ = 0;
};

}  // namespace Velmora::Engine
