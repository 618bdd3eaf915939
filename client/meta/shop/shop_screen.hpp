#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/backend/records/records.hpp"
#include "client/meta/cosmetics/cosmetic_shelf.hpp"
#include "client/ui/screen_base.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

class CosmeticConfirmationPopup;
class SignUpPopup;
class WithdrawPopup;
class FreeRewardUI;
class ProductContainerUI;
class SwapableButton;
struct Account;
namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// The shop, navigation slot 0. Its money tab holds the product cards, the withdraw button and
// the free coin reward; its cosmetics tab the cosmetics for sale, by category.
// The purchase flow is the shop's own, so a card destroyed by the products' reload never ends
// it half-way: the card only starts it and gives the premium animation its origin.
class ShopScreen : public ScreenBase {
  public:
    static constexpr const char* kPaymentFailed = "Payment couldn't go through, please retry.";
    static constexpr double kRetrySeconds = 5.0;
    static constexpr double kSettleSeconds = 0.2;

    // How the last purchase ended, for auto-play and tests.
    struct PurchaseOutcome {
        bool ok = false;
        std::string transactionId;
        float price = 0;
        std::string error;
    };

    Engine::GameObject* _moneyTab = nullptr;
    Engine::GameObject* _cosmeticTab = nullptr;
    SwapableButton* _moneyTabButton = nullptr;
    SwapableButton* _cosmeticTabButton = nullptr;
    Engine::Text* _moneyTitle = nullptr;
    Engine::Text* _cosmeticTitle = nullptr;
    Engine::GameObject* _cosmeticTilesParent = nullptr;
    CosmeticConfirmationPopup* _confirmationPopup = nullptr;
    WithdrawPopup* _withdrawPopup = nullptr;
    // Where a guest's Withdraw goes.
    SignUpPopup* _signUpPopup = nullptr;
    CosmeticShelf shelf;
    Engine::GameObject* _productsParent = nullptr;
    FreeRewardUI* _freeReward = nullptr;
    // Makes the card at a position under _productsParent; set by the builder.
    std::function<ProductContainerUI&(Engine::GameObject&, std::size_t)> _productPrefab;

    void Awake() override;
    void DisplayScreen() override;

    // Destroys every card and builds them again from the session's products.
    void ResetProducts();
    // Starts the purchase of the card's product; ignored while one runs.
    void BuyProduct(const VelmoraProduct& product, std::size_t cardIndex);
    // A guest is asked to sign up first; a registered player gets the withdraw popup.
    void RequestWithdraw();

    void SwitchToMoneyTab();
    void SwitchToCosmeticTab();
    // Destroys the cosmetic tiles, then builds the list and the current category again.
    void UpdateScreen();
    void OnCosmeticSelected(const ::Velmora::Ref<Cosmetic>& cosmetic);
    void OnCosmeticValidated(const ::Velmora::Ref<Cosmetic>& cosmetic);
    bool CosmeticPurchaseRunning() const { return cosmeticRunning_; }

    const std::vector<ProductContainerUI*>& Cards() const { return cards_; }
    bool PurchaseRunning() const { return purchaseRunning_; }
    const std::optional<PurchaseOutcome>& LastPurchase() const { return lastPurchase_; }

  private:
    void OnReloadProducts();
    void OnAccountUpdated(Account* account);
    void BuildCosmetics();
    Engine::Task<> BuyCosmetic(::Velmora::Ref<Cosmetic> cosmetic);
    void BuildProducts();
    Engine::Task<> LoadProducts();
    Engine::Task<> StartPurchase(VelmoraProduct product, std::size_t cardIndex);
    Engine::Task<> Verify(VelmoraProduct product, std::string transactionId, std::size_t cardIndex);
    Engine::Task<> Succeed(const VelmoraProduct& product, const std::string& transactionId,
                           std::size_t cardIndex);
    void EndPurchase(PurchaseOutcome outcome);

    std::vector<ProductContainerUI*> cards_;
    bool productsBuilt_ = false;
    bool purchaseRunning_ = false;
    bool cosmeticsBuilt_ = false;
    bool cosmeticRunning_ = false;
    std::optional<PurchaseOutcome> lastPurchase_;
};

}  // namespace Velmora
