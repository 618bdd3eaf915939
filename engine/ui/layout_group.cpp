/*
 * Measures the children of a group, optionally resizes the group to fit them, then gives each
 * child a position and size. Arrange drives the pass: PreferredSize supplies the fitted size,
 * Items collects the children with their sizes, and the subclass's Place walks that list and hands
 * offsets from the top-left to PlaceChild. Measuring recurses, because ChildSize asks a nested
 * group for its own PreferredSize. Nothing is cached, so the item list is built again for each
 * measurement and each placement.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Velmora::Engine {
namespace {

// Later sources override earlier ones: the child's rectangle, then an enabled nested group, then
// an enabled LayoutElement, which may replace just one axis. With coinciding anchors the size
// delta is the full size; with stretched anchors it is only an offset from the anchor span, so the
// computed width and height are read instead.
Vector2 ChildSize(RectTransform& child) {
    GameObject& object = child.GetGameObject();
    Vector2 size = child.AnchorMin() == child.AnchorMax() ? child.SizeDelta()
                                                          : Vector2{child.Width(), child.Height()};
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        Vector2 preferred = group->PreferredSize(child);
        size = preferred;
    }
    if (auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        if (element->PreferredWidth() >= 0) size.x = element->PreferredWidth();
        if (element->PreferredHeight() >= 0) size.y = element->PreferredHeight();
    }
    return size;
}

}  // namespace

// Child order is placement order. Measuring and placing both go through this list, so a child
// skipped here takes neither room nor spacing.
std::vector<LayoutGroup::Item> LayoutGroup::Items(RectTransform&) {
    std::vector<Item> items;
    GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (!child.ActiveSelf()) continue;
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        // A disabled LayoutElement is disregarded, so its child stays in the layout even with the
        // ignore flag set.
        if (auto* element = child.GetComponent<LayoutElement>();
            element && element->Enabled() && element->IgnoreLayout())
            continue;
        items.push_back({rect, ChildSize(*rect)});
    }
    return items;
}

// Relies on the enumerators running row by row, three to a row: UpperCenter is 1 and gives (0.5,
// 0), LowerRight is 8 and gives (1, 1). Reordering ChildAlignment would break this.
Vector2 LayoutGroup::AlignmentFraction() const {
    int index = static_cast<int>(alignment_);
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};  // x from the left, y from the top
}

void LayoutGroup::PlaceChild(RectTransform& self, RectTransform& child, float x, float y,
                             Vector2 size) {
    (void)self;
    // Anchoring both corners to one point makes the size delta the whole size, which ChildSize
    // reads back in the next pass.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    Vector2 pivot = child.Pivot();
    // Anchored positions address the pivot and grow upwards, hence the pivot terms and the minus
    // sign. A 100 by 40 child with a centred pivot placed at (10, 20) gets (60, -40).
    child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
}

void LayoutGroup::Arrange(RectTransform& self) {
    // Fitting must come before Place, which reads the group's width and height to align the
    // children.
    if (fitHorizontal_ || fitVertical_) {
        Vector2 preferred = PreferredSize(self);
        Vector2 size{fitHorizontal_ ? preferred.x : self.Width(),
                     fitVertical_ ? preferred.y : self.Height()};
        if (size.x != self.Width() || size.y != self.Height()) self.SetSize(size);
    }
    std::vector<Item> items = Items(self);
    Place(self, items);
}

// Spacing goes between items only: heights 30 and 50 with spacing 5 and padding 10 at top and
// bottom give 105. With cross control on, the children follow the group's width, so the current
// width is returned and a horizontal fit changes nothing.
Vector2 VerticalLayoutGroup::PreferredSize(RectTransform& self) {
    std::vector<Item> items = Items(self);
    float height = padding_.top + padding_.bottom;
    float width = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        height += items[i].size.y + (i > 0 ? spacing_ : 0.0f);
        width = std::max(width, items[i].size.x);
    }
    return {controlCross_ ? self.Width() : width + padding_.left + padding_.right, height};
}

void VerticalLayoutGroup::Place(RectTransform& self, std::vector<Item>& items) {
    float inner = self.Width() - padding_.left - padding_.right;
    float content = 0;
    for (std::size_t i = 0; i < items.size(); ++i) content += items[i].size.y + (i ? spacing_ : 0);
    Vector2 align = AlignmentFraction();
    // Only spare room is shared out by the alignment. Content taller than the group leaves none,
    // so it starts at the top padding and runs past the bottom.
    float y = padding_.top +
              std::max(0.0f, self.Height() - padding_.top - padding_.bottom - content) * align.y;
    for (Item& item : items) {
        Vector2 size = item.size;
        if (controlCross_) size.x = inner;
        // This axis is not clamped: a centred child wider than the inner width sticks out equally
        // on both sides.
        float x = padding_.left + (inner - size.x) * align.x;
        PlaceChild(self, *item.rect, x, y, size);
        y += size.y + spacing_;
    }
}

Vector2 HorizontalLayoutGroup::PreferredSize(RectTransform& self) {
    std::vector<Item> items = Items(self);
    float width = padding_.left + padding_.right;
    float height = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        width += items[i].size.x + (i > 0 ? spacing_ : 0.0f);
        height = std::max(height, items[i].size.y);
    }
    return {width, controlCross_ ? self.Height() : height + padding_.top + padding_.bottom};
}

// Mirrors the vertical group with the axes swapped: spare width shifts the whole row, while each
// child is aligned, or stretched, in height on its own.
void HorizontalLayoutGroup::Place(RectTransform& self, std::vector<Item>& items) {
    float inner = self.Height() - padding_.top - padding_.bottom;
    float content = 0;
    for (std::size_t i = 0; i < items.size(); ++i) content += items[i].size.x + (i ? spacing_ : 0);
    Vector2 align = AlignmentFraction();
    float x = padding_.left +
              std::max(0.0f, self.Width() - padding_.left - padding_.right - content) * align.x;
    for (Item& item : items) {
        Vector2 size = item.size;
        if (controlCross_) size.y = inner;
        float y = padding_.top + (inner - size.y) * align.y;
        PlaceChild(self, *item.rect, x, y, size);
        x += size.x + spacing_;
    }
}

int GridLayoutGroup::ColumnCount(float width) const {
    if (columns_ > 0) return columns_;
    // One extra spacing is added because n cells have only n - 1 gaps. Width 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3 columns; without it the result would be 2. The minimum of
    // 1 keeps the callers' divisions valid.
    float inner = width - padding_.left - padding_.right + cellSpacing_.x;
    return std::max(1, static_cast<int>(std::floor(inner / (cellSize_.x + cellSpacing_.x))));
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self) {
    std::size_t count = Items(self).size();
    int columns = ColumnCount(self.Width());
    // Rounds up, so 7 items in 3 columns need 3 rows, and no items need none. The width counts
    // filled columns only: two items in a three-column grid take two cells.
    int rows = static_cast<int>((count + columns - 1) / columns);
    int used = static_cast<int>(std::min<std::size_t>(count, columns));
    return {padding_.left + padding_.right + used * cellSize_.x +
                std::max(0, used - 1) * cellSpacing_.x,
            padding_.top + padding_.bottom + rows * cellSize_.y +
                std::max(0, rows - 1) * cellSpacing_.y};
}

void GridLayoutGroup::Place(RectTransform& self, std::vector<Item>& items) {
    int columns = ColumnCount(self.Width());
    int used = static_cast<int>(std::min<std::size_t>(items.size(), columns));
    // The first row's width positions the whole grid, so a shorter last row starts at the same
    // left edge. Children take the cell size, whatever size Items measured.
    float rowWidth = used * cellSize_.x + std::max(0, used - 1) * cellSpacing_.x;
    Vector2 align = AlignmentFraction();
    float startX =
        padding_.left +
        std::max(0.0f, self.Width() - padding_.left - padding_.right - rowWidth) * align.x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        PlaceChild(self, *items[i].rect, startX + column * (cellSize_.x + cellSpacing_.x),
                   padding_.top + row * (cellSize_.y + cellSpacing_.y), cellSize_);
    }
}

}  // namespace Velmora::Engine
