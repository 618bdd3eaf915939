#include "client/meta/refresh/currency_animation_builder.hpp"

#include "client/meta/refresh/balance_header_builder.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr const char* kHardIconPrefab = "CurrencyIconHard";
constexpr const char* kSoftIconPrefab = "CurrencyIconSoft";

void RegisterCurrencyIcon(const char* name, Color color) {
    PrefabRegistry::Register(name, [color](GameObject& root) {
        root.AddComponent<RectTransform>().SetSize({64, 64});
        root.AddComponent<Image>().SetColor(color);
    });
}

}  // namespace

void RegisterCurrencyIconPrefabs() {
    RegisterCurrencyIcon(kHardIconPrefab, UiFactory::Theme().premium);
    RegisterCurrencyIcon(kSoftIconPrefab, UiFactory::Theme().coin);
}

CurrencyAnimation& BuildCurrencyAnimation(GameObject& canvas, const BalanceHeader& header) {
    GameObject& effects = UiFactory::CreateRect("CurrencyAnimation", canvas);
    CurrencyAnimation::Parts animation;
    animation.hardIconPrefab = kHardIconPrefab;
    animation.softIconPrefab = kSoftIconPrefab;
    animation.hardTarget = &header.hardCurrency->GetGameObject();
    animation.softTarget = &header.softCurrency->GetGameObject();
    auto& currency = effects.AddComponent<CurrencyAnimation>();
    currency.SetParts(animation);
    return currency;
}

}  // namespace Velmora
