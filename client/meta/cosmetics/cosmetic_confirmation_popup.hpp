#pragma once

#include <functional>

#include "client/backend/records/cosmetic.hpp"
#include "client/ui/popup.hpp"

namespace Velmora {

class CosmeticButtonUI;
namespace Engine {
class Button;
class Text;
}  // namespace Engine

// "Buy this?": the cosmetic on a tile of its own, its name and price, and Confirm.
class CosmeticConfirmationPopup : public Popup {
  public:
    using Callback = std::function<void(const ::Velmora::Ref<Cosmetic>&)>;

    CosmeticButtonUI* _cosmeticPreview = nullptr;
    Engine::Text* _cosmeticName = nullptr;
    Engine::Text* _cosmeticPrice = nullptr;
    Engine::Button* _confirmButton = nullptr;

    void Show(const ::Velmora::Ref<Cosmetic>& cosmetic, Callback onConfirmed);
    // The callback with the shown cosmetic (when set), then hides.
    void BuyCosmetic();
    const ::Velmora::Ref<Cosmetic>& Shown() const { return cosmetic_; }

  protected:
    std::string LogTitle() const override { return "Buy cosmetic"; }
    std::string LogText() const override;

  private:
    ::Velmora::Ref<Cosmetic> cosmetic_;
    Callback onConfirmed_;
};

}  // namespace Velmora
