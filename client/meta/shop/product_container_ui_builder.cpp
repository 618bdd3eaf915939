/*
 * Builds one product card in code and returns its ProductContainerUI with the parts linked.
 * BuildProductCard makes the background panel, places it in the grid, then creates the children
 * and stores pointers to them in the component's fields. The texts start empty and the colours are
 * the first of each list; ProductContainerUI::Setup fills in the real ones, so the caller runs it
 * afterwards. Spans are given as fractions of the parent.
 */
#include "client/meta/shop/product_container_ui_builder.hpp"

#include <string>

#include "client/meta/shop/product_container_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 3;

// Drawn stand-ins for the card art: plain, best value, most popular; then the product icons
// from the smallest pile of gems to the largest.
const std::vector<Color> kBackgrounds{
    {0.2f, 0.23f, 0.38f, 1}, {0.16f, 0.42f, 0.3f, 1}, {0.5f, 0.22f, 0.42f, 1}};
// Indexed by ProductCardLook::bonusBackground: 0 plain, 1 best value.
const std::vector<Color> kBonusBackgrounds{{0.3f, 0.34f, 0.52f, 1}, {0.95f, 0.7f, 0.15f, 1}};
// The length of this list is the icon count that Setup passes on, so adding a colour also moves
// the point from which later cards share the last icon.
const std::vector<Color> kIcons{{0.55f, 0.85f, 0.95f, 1}, {0.45f, 0.75f, 0.95f, 1},
                                {0.35f, 0.62f, 0.95f, 1}, {0.4f, 0.5f, 0.95f, 1},
                                {0.5f, 0.4f, 0.92f, 1},   {0.62f, 0.32f, 0.9f, 1}};

// Makes a coloured panel over the given part of the card with a label filling it. The panel's
// object is returned because the card only switches badges on and off.
GameObject& Badge(const std::string& name, GameObject& card, const std::string& label, Color color,
                  Vector2 min, Vector2 max) {
    Image& badge = UiFactory::CreatePanel(name, card, color, 12.0f);
    UiFactory::Span(badge.GetGameObject(), min, max);
    Engine::Text& text = UiFactory::CreateText("Label", badge.GetGameObject(), label, 24.0f,
                                               UiFactory::Theme().text);
    UiFactory::Span(text.GetGameObject(), {0, 0}, {1, 1});
    return badge.GetGameObject();
}

void Place(GameObject& card, std::size_t index) {
    const float column = static_cast<float>(index % kColumns);
    const float row = static_cast<float>((index / kColumns) % kRows);
    // Row 0 gets the highest y. Index 4 is column 1, row 1, so its cell runs from (1/3, 1/3) to
    // (2/3, 2/3); index 0 starts at (0, 2/3).
    const Vector2 min{column / kColumns, 1.0f - (row + 1) / kRows};
    UiFactory::Span(card, min, {min.x + 1.0f / kColumns, min.y + 1.0f / kRows});
}

}  // namespace

ProductContainerUI& BuildProductCard(GameObject& parent, std::size_t index) {
    const UiTheme& theme = UiFactory::Theme();
    Image& background = UiFactory::CreatePanel("Product" + std::to_string(index), parent,
                                               kBackgrounds[0], theme.cornerRadius);
    GameObject& card = background.GetGameObject();
    Place(card, index);
    auto& ui = card.AddComponent<ProductContainerUI>();
    // The component gets its own copies of the colour lists, in the order that the indexes of
    // ProductCardLook expect.
    ui._backgroundSprites = kBackgrounds;
    ui._bonusBackgroundSprites = kBonusBackgrounds;
    ui._productTypeSprites = kIcons;
    ui._background = &background;
    Image& glow = UiFactory::CreateImage("Glow", card, {1, 1, 1, 0.08f});
    UiFactory::Span(glow.GetGameObject(), {0.2f, 0.4f}, {0.8f, 0.9f});
    ui._glow = &glow.GetGameObject();
    Image& icon = UiFactory::CreatePanel("Icon", card, kIcons[0], 40.0f);
    UiFactory::Span(icon.GetGameObject(), {0.3f, 0.45f}, {0.7f, 0.85f});
    ui._icon = &icon;
    Image& bonus = UiFactory::CreatePanel("Bonus", card, kBonusBackgrounds[0], 12.0f);
    UiFactory::Span(bonus.GetGameObject(), {0.1f, 0.3f}, {0.9f, 0.43f});
    ui._bonusBackground = &bonus;
    // The same panel is linked twice: as an image to be tinted and as an object to be hidden. The
    // bonus text is its child and goes with it.
    ui._bonusPanel = &bonus.GetGameObject();
    ui._bonusText = &UiFactory::CreateText("Text", bonus.GetGameObject(), "", 26.0f, theme.text);
    UiFactory::Span(ui._bonusText->GetGameObject(), {0, 0}, {1, 1});
    ui._bestValueBadge =
        &Badge("BestValue", card, "Best value", theme.success, {0.0f, 0.88f}, {0.55f, 1.0f});
    ui._mostPopularBadge =
        &Badge("MostPopular", card, "Most popular", theme.danger, {0.45f, 0.88f}, {1.0f, 1.0f});
    ui._firstPurchaseBanner = &Badge("FirstPurchase", card, "First purchase only", theme.accent,
                                     {0.0f, 0.0f}, {1.0f, 0.08f});
    ui._buyButton = &UiFactory::CreateButton("Buy", card, "", theme.primary);
    UiFactory::Span(ui._buyButton->GetGameObject(), {0.1f, 0.1f}, {0.9f, 0.28f});
    // The price is a child of the button and fills it, which is why the button's own label is
    // empty.
    ui._priceText =
        &UiFactory::CreateText("Price", ui._buyButton->GetGameObject(), "", 32.0f, theme.text);
    UiFactory::Span(ui._priceText->GetGameObject(), {0, 0}, {1, 1});
    return ui;
}

}  // namespace Velmora
