/*
 * Registers the prefabs of the two flying currency icons and builds the component that launches
 * them. Registration and the animation's parts use the same name constants, which is how a launch
 * finds its prefab, so registration has to run before the first launch. The balance header has to
 * be built before the animation, because its amount texts are the targets.
 */
#include "client/meta/refresh/currency_animation_builder.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/meta/refresh/balance_header_builder.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/ui/ui_art.hpp"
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

// The drawn coin or gem once the art is loaded; a round token of the currency's colour when
// nothing draws (headless).
void RegisterCurrencyIcon(const char* name, Color color, bool premium) {
    // The factory runs for each icon spawned, so the art is looked up then and may be loaded after
    // registration. Colour and currency are captured by value because the factory outlives this
    // call.
    PrefabRegistry::Register(name, [color, premium](GameObject& root) {
        root.AddComponent<RectTransform>().SetSize({64, 64});
        Image& image = root.AddComponent<Image>();
        const Sprite& art = premium ? UiArt::Current().premium : UiArt::Current().coin;
        if (art.IsValid()) {
            image.SetSprite(art);
            // Returning here keeps the token's circle and tint off the drawn art.
            return;
        }
        image.SetShape(ImageShape::Circle);
        image.SetColor(color);
    });
}

}  // namespace

void RegisterCurrencyIconPrefabs() {
    RegisterCurrencyIcon(kHardIconPrefab, UiFactory::Theme().premium, true);
    RegisterCurrencyIcon(kSoftIconPrefab, UiFactory::Theme().coin, false);
}

CurrencyAnimation& BuildCurrencyAnimation(GameObject& canvas, const BalanceHeader& header) {
    GameObject& effects = UiFactory::CreateRect("CurrencyAnimation", canvas);
    CurrencyAnimation::Parts animation;
    animation.hardIconPrefab = kHardIconPrefab;
    animation.softIconPrefab = kSoftIconPrefab;
    // Both texts are dereferenced unchecked, so the header must be one that BuildBalanceHeader has
    // filled.
    animation.hardTarget = &header.hardCurrency->GetGameObject();
    animation.softTarget = &header.softCurrency->GetGameObject();
    // A cue may be null: OnIconArrived then skips the sound and still finishes the icon.
    animation.hardCurrencySFX = AudioCueLibrary::Main().Find("Currency_Hard");
    animation.softCurrencySFX = AudioCueLibrary::Main().Find("Currency_Soft");
    auto& currency = effects.AddComponent<CurrencyAnimation>();
    currency.SetParts(animation);
    return currency;
}

}  // namespace Velmora
