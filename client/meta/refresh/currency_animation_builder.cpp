#include "client/meta/refresh/currency_animation_builder.hpp"

#include "client/audio/audio_cue_library.hpp"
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
    RegisterCurrencyIcon(kHardIconPrefab, {0.24f, 0.78f, 0.45f, 1});
    RegisterCurrencyIcon(kSoftIconPrefab, {1.0f, 0.78f, 0.2f, 1});
}

CurrencyAnimation& BuildCurrencyAnimation(GameObject& canvas, const BalanceHeader& header) {
    GameObject& effects = UiFactory::CreateRect("CurrencyAnimation", canvas);
    CurrencyAnimation::Parts animation;
    animation.hardIconPrefab = kHardIconPrefab;
    animation.softIconPrefab = kSoftIconPrefab;
    animation.hardTarget = &header.hardCurrency->GetGameObject();
    animation.softTarget = &header.softCurrency->GetGameObject();
    animation.hardCurrencySFX = AudioCueLibrary::Main().Find("Currency_Hard");
    animation.softCurrencySFX = AudioCueLibrary::Main().Find("Currency_Soft");
    auto& currency = effects.AddComponent<CurrencyAnimation>();
    currency.SetParts(animation);
    return currency;
}

}  // namespace Velmora
