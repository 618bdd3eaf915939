#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/backend/records/cosmetic.hpp"
#include "client/meta/shared/cosmetic_layer.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// A cosmetic's tile: the layer of its type shows its picture (a border in two halves, "_Back"
// behind and "_Front" over the avatar), with its price and a buy button when it is for sale.
// Only a registered player can press it; a guest sees the price dimmed.
class CosmeticButtonUI : public Engine::Component {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Cosmetic>&)>;
    static constexpr const char* kWrongPath = "Wrong path given/Cosmetic not found - for cosmetic ";
    static constexpr float kGuestPriceOpacity = 0.5f;

    Engine::Image* _background = nullptr;
    Engine::Image* _borderBack = nullptr;
    Engine::Image* _avatar = nullptr;
    Engine::Image* _borderFront = nullptr;
    Engine::Button* _tileButton = nullptr;
    Engine::Button* _buyButton = nullptr;
    Engine::Text* _priceText = nullptr;

    // "Cosmetic" under the parent, renamed "Cosmetic{id}" once it shows a cosmetic.
    static Engine::GameObject& CreateObject(Engine::GameObject& parent);
    static CosmeticButtonUI& Create(Engine::GameObject& parent);

    // Who may press it now: the buy button for registered players only; the tile too, unless
    // it is hidden; the price dimmed for guests.
    void Initialize();
    // The catalogue's cosmetic of that id; a missing id hides the tile (logged once per id).
    void DisplayCosmetic(int cosmeticID, bool buyable);
    void DisplayCosmetic(const ::Velmora::Ref<Cosmetic>& cosmetic, bool buyable);
    // Both buttons call back with the tile's cosmetic.
    void SetupCallback(Callback callback);
    // Not owned: its picture black and both buttons inert; owned: white and pressable.
    void Hide(bool hidden);

    const ::Velmora::Ref<Cosmetic>& GetCosmetic() const { return cosmetic_; }
    bool IsHidden() const { return hidden_; }
    static ::Velmora::Ref<Cosmetic> FindCosmetic(int cosmeticID);
    // The key each layer was last asked to show; empty for a layer left empty.
    const std::string& LayerPath(CosmeticType type, bool front = true) const;

  private:
    void BindLayers();
    void ClearDisplay();
    void Pressed();

    // background, border back, avatar, border front
    std::array<std::optional<CosmeticLayer>, 4> layers_;
    ::Velmora::Ref<Cosmetic> cosmetic_;
    Callback callback_;
    bool hidden_ = false;
};

}  // namespace Velmora
