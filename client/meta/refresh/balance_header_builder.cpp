/*
 * Lays out a band near the top of the canvas with two balance boxes and attaches the component
 * that fills them in. Both boxes come from one helper, which leaves the amounts empty; the
 * CurrencyUpdater on the band keeps the two text pointers and writes to them once there is an
 * account. The same pointers go back to the caller with the band, so other code can place widgets
 * in it or aim at the amounts.
 */
#include "client/meta/refresh/balance_header_builder.hpp"

#include <string>

#include "client/meta/refresh/currency_updater.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// A rounded box with the currency's icon at its left and the amount beside it.
Text& CreateBalance(GameObject& header, const char* name, Vector2 min, Vector2 max, Color color,
                    const Sprite& icon) {
    const UiTheme& theme = UiFactory::Theme();
    Image& box =
        UiFactory::CreatePanel(std::string(name) + "Box", header, theme.panel, theme.panelRadius);
    UiFactory::Span(box.GetGameObject(), min, max);
    Text& text = UiFactory::CreateText(name, box.GetGameObject(), "", 44.0f, color);
    // Without a valid icon the text keeps the rect it was created with. With one, it starts at
    // 0.28, just where the icon's span ends, so the two do not overlap.
    if (!icon.IsValid()) return text;
    Image& picture = UiFactory::CreateImage("Icon", box.GetGameObject(), Color::White());
    picture.SetSprite(icon);
    picture.SetPreserveAspect(true);
    // The icon is only decoration and must not catch pointer hits meant for something else.
    picture.SetRaycastTarget(false);
    UiFactory::Span(picture.GetGameObject(), {0.04f, 0.12f}, {0.28f, 0.88f});
    UiFactory::Span(text.GetGameObject(), {0.28f, 0.0f}, {0.96f, 1.0f});
    return text;
}

}  // namespace

BalanceHeader BuildBalanceHeader(GameObject& canvas) {
    GameObject& header = UiFactory::CreateRect("Header", canvas);
    UiFactory::Span(header, {0.0f, 0.9f}, {1.0f, 0.98f});
    const UiArt& art = UiArt::Current();
    Text& hard = CreateBalance(header, "HardCurrency", {0.15f, 0.1f}, {0.47f, 0.9f},
                               UiFactory::Theme().success, art.premium);
    // The profile button sits left of the premium box, the side menu's right of the coins.
    Text& soft = CreateBalance(header, "SoftCurrency", {0.51f, 0.1f}, {0.86f, 0.9f},
                               UiFactory::Theme().accent, art.coin);
    header.AddComponent<CurrencyUpdater>().SetTexts(&hard, &soft);
    return {&header, &hard, &soft};
}

}  // namespace Velmora
