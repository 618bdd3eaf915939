/*
 * Asks the player to confirm a purchase and leaves the buying to a callback. Show keeps the
 * cosmetic and the callback, and BuyCosmetic passes the one to the other.
 */
#include "client/meta/cosmetics/cosmetic_confirmation_popup.hpp"

#include "client/core/session/global_variables.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void CosmeticConfirmationPopup::Show(const ::Velmora::Ref<Cosmetic>& cosmetic,
                                     Callback onConfirmed) {
    // Without a cosmetic the popup does not open, and an earlier one stays stored.
    if (!cosmetic) return;
    cosmetic_ = cosmetic;
    onConfirmed_ = std::move(onConfirmed);
    if (_cosmeticPreview) _cosmeticPreview->DisplayCosmetic(cosmetic, false);
    if (_cosmeticName) _cosmeticName->SetText(cosmetic->name.value_or(""));
    if (_cosmeticPrice)
        _cosmeticPrice->SetText(GlobalVariables::NumberText(cosmetic->price) + "<sprite=5>");
    Popup::Show();
}

void CosmeticConfirmationPopup::BuyCosmetic() {
    // A second press while the popup is closing must not run the callback again.
    if (IsClosing() || !cosmetic_) return;
    if (onConfirmed_) onConfirmed_(cosmetic_);
    Hide();
}

std::string CosmeticConfirmationPopup::LogText() const {
    return cosmetic_ ? cosmetic_->name.value_or("") : "";
}

}  // namespace Velmora
