#include "client/meta/refresh/balance_header_builder.hpp"

#include <string>

#include "client/meta/refresh/currency_updater.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

Text& CreateBalance(GameObject& header, const char* name, Vector2 min, Vector2 max, Color color) {
    Image& box =
        UiFactory::CreatePanel(std::string(name) + "Box", header, UiFactory::Theme().panel, 30.0f);
    UiFactory::Span(box.GetGameObject(), min, max);
    Text& text = UiFactory::CreateText(name, box.GetGameObject(), "", 44.0f, color);
    return text;
}

}  // namespace

BalanceHeader BuildBalanceHeader(GameObject& canvas) {
    GameObject& header = UiFactory::CreateRect("Header", canvas);
    UiFactory::Span(header, {0.0f, 0.9f}, {1.0f, 0.98f});
    Text& hard = CreateBalance(header, "HardCurrency", {0.15f, 0.1f}, {0.47f, 0.9f},
                               UiFactory::Theme().success);
    // The profile button sits left of the premium box, the side menu's right of the coins.
    Text& soft = CreateBalance(header, "SoftCurrency", {0.51f, 0.1f}, {0.86f, 0.9f},
                               UiFactory::Theme().accent);
    header.AddComponent<CurrencyUpdater>().SetTexts(&hard, &soft);
    return {&header, &hard, &soft};
}

}  // namespace Velmora
