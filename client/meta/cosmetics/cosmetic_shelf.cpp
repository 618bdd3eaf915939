/*
 * Lays out category buttons over a scrolling grid and filters the tiles in it by switching their
 * objects on and off. Build creates the buttons and the grid but no tiles: the owner creates those
 * under the returned object and adds them to the tiles list. After that, ResetCategories picks the
 * first button and DisplayCategory applies a choice to the tiles, as a tap on a button also does.
 */
#include "client/meta/cosmetics/cosmetic_shelf.hpp"

#include <algorithm>

#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

bool CosmeticShelf::Owns(const RefList<Cosmetic>& owned, int cosmeticID) {
    return std::any_of(owned.begin(), owned.end(), [cosmeticID](const auto& cosmetic) {
        return cosmetic && cosmetic->cosmetic_id == cosmeticID;
    });
}

RefList<Cosmetic> CosmeticShelf::ForSale(const RefList<Cosmetic>& catalogue,
                                         const RefList<Cosmetic>& owned) {
    RefList<Cosmetic> shelf;
    for (const auto& cosmetic : catalogue) {
        if (cosmetic && cosmetic->IsBuyable() && !Owns(owned, cosmetic->cosmetic_id))
            shelf.push_back(cosmetic);
    }
    // Null entries were left out above, so the comparison can read prices directly. Prices 300,
    // 100, 300 become 100, then the two 300s in catalogue order.
    std::stable_sort(shelf.begin(), shelf.end(),
                     [](const auto& a, const auto& b) { return a->price < b->price; });
    return shelf;
}

// Only the buttons change here; the tiles keep their visibility until DisplayCategory runs.
void CosmeticShelf::ResetCategories() {
    if (current_) current_->ToggleState(false);
    current_ = firstCategoryButton;
    if (current_) current_->ToggleState(true);
}

void CosmeticShelf::DisplayCategory(SwapableCosmeticButton* button) {
    if (!button) return;
    // Choosing the current category again keeps the scroll position but still refilters, which is
    // what sorts out new tiles right after ResetCategories.
    if (button != current_) {
        if (list) list->SetVerticalNormalizedPosition(1.0f);
        if (current_) current_->ToggleState(false);
        button->ToggleState(true);
        current_ = button;
    }
    for (CosmeticButtonUI* tile : tiles) {
        const auto& cosmetic = tile->GetCosmetic();
        // The type's number must equal the category's, so a type numbered 2 shows under Border
        // only. A tile without a cosmetic is hidden in every category.
        const bool shown = cosmetic && button->Holds(static_cast<int>(cosmetic->GetCosmeticType()));
        tile->GetGameObject().SetActive(shown);
    }
}

void CosmeticShelf::DestroyTiles() {
    for (CosmeticButtonUI* tile : tiles) World::Destroy(tile->GetGameObject());
    tiles.clear();
}

GameObject& CosmeticShelf::Build(GameObject& parent) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& row = UiFactory::CreateRect("Categories", parent);
    UiFactory::Span(row, {0.0f, 0.88f}, {1.0f, 1.0f});
    const std::pair<const char*, CosmeticCategory> kinds[] = {
        {"Avatar", CosmeticCategory::Avatar},
        {"Border", CosmeticCategory::Border},
        {"Background", CosmeticCategory::Background}};
    float left = 0.0f;
    for (const auto& [name, category] : kinds) {
        Button& button = UiFactory::CreateButton(name, row, name, theme.raised);
        // Each button takes a third of the row less a margin: 0.01 to 0.32, then about 0.34 to
        // 0.65, then about 0.68 to 0.99.
        UiFactory::Span(button.GetGameObject(), {left + 0.01f, 0.0f}, {left + 0.32f, 1.0f});
        left += 1.0f / 3.0f;
        auto& swapable = button.GetGameObject().AddComponent<SwapableCosmeticButton>();
        swapable._image = button.GetGameObject().GetComponent<Image>();
        swapable._button = &button;
        swapable._onSprite = theme.primary;
        swapable._offSprite = theme.raised;
        swapable._category = category;
        swapable.ToggleState(false);
        // Captures the shelf's address, so the shelf must not move or die while the buttons can be
        // pressed.
        button.OnClick().AddListener([this, &swapable] { DisplayCategory(&swapable); });
        categories.push_back(&swapable);
    }
    firstCategoryButton = categories.front();

    Image& viewport = UiFactory::CreatePanel("Cosmetics", parent, theme.panel, theme.cornerRadius);
    UiFactory::Span(viewport.GetGameObject(), {0.0f, 0.0f}, {1.0f, 0.86f});
    viewport.GetGameObject().AddComponent<Mask>();
    GameObject& content = GameObject::Create("Content", &viewport.GetGameObject());
    auto& contentRect = content.AddComponent<RectTransform>();
    // Pinned to the viewport's top edge at full width, with the pivot on top, so the content grows
    // downwards as rows are added.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.SetPadding({24, 24, 24, 24});
    grid.SetCellSize({220, 290});
    grid.SetCellSpacing({24, 24});
    grid.SetFitContent(false, true);
    list = &viewport.GetGameObject().AddComponent<ScrollView>();
    list->SetContent(&contentRect);
    return content;
}

}  // namespace Velmora
