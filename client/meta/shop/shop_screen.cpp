/*
 * Runs the shop: product cards for real money, a shelf of cosmetics, and the purchases of both.
 * DisplayScreen builds each list when it isn't built yet; later OnReloadProducts rebuilds the
 * cards and OnAccountUpdated the tiles. A money purchase goes from BuyProduct through
 * StartPurchase and the browser popup to Verify, then Succeed if paid, and finishes in
 * EndPurchase. A cosmetic goes from its tile through the confirmation popup to BuyCosmetic. One
 * flag for each kind of purchase stops a second from starting while the first runs.
 */
#include "client/meta/shop/shop_screen.hpp"

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/cosmetics/dao_cosmetics.hpp"
#include "client/backend/payment/dao_payment.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/cosmetics/cosmetic_confirmation_popup.hpp"
#include "client/meta/cosmetics/swapable_button.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/shop/product_container_ui.hpp"
#include "client/meta/withdrawal/withdraw_popup.hpp"
#include "client/ui/browser_popup.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

namespace {

// Without an account the id is 0, and the product list is still requested with it.
int AccountId() {
    const auto& account = AccountManager::Instance().CurrentAccount;
    return account ? account->id : 0;
}

void ToggleWaitingScreen(bool state) {
    EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(state);
}

// Takes the id by value, so the coroutine owns it across the wait. A missing reply counts as not
// paid.
Engine::Task<bool> IsPaid(std::string transactionId) {
    auto check = co_await DAOPayment::Instance().CheckTransaction(std::move(transactionId));
    co_return check && check->state;
}

}  // namespace

void ShopScreen::Awake() {
    SubscribeWhileEnabled<GameEvent::OnReloadProducts>(this, &ShopScreen::OnReloadProducts);
    SubscribeWhileEnabled<GameEvent::OnAccountUpdated>(this, &ShopScreen::OnAccountUpdated);
}

void ShopScreen::DisplayScreen() {
    if (!productsBuilt_) StartCoroutine(LoadProducts());
    if (!cosmeticsBuilt_) BuildCosmetics();
    SwitchToMoneyTab();
    shelf.ResetCategories();
    shelf.DisplayCategory(shelf.Current());
    for (CosmeticButtonUI* tile : shelf.tiles) tile->Initialize();
    ScreenBase::DisplayScreen();
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Shop);
}

void ShopScreen::OnReloadProducts() {
    ResetProducts();
}

// The session's list when it has one; otherwise the backend's.
Engine::Task<> ShopScreen::LoadProducts() {
    // Set before the first wait, so showing the screen again during the request starts no second
    // load.
    productsBuilt_ = true;
    SessionManager* session = SessionManager::Instance();
    if (session && (!session->Products() || session->Products()->empty())) {
        auto products = co_await DAOPayment::Instance().GetAllProducts(AccountId());
        // A missing or empty reply leaves the session's list untouched.
        if (products && !products->empty()) session->SetProducts(std::move(products));
    }
    ResetProducts();
}

void ShopScreen::ResetProducts() {
    // cards_ holds plain pointers, so it is emptied together with the destruction, before new
    // cards are added.
    for (ProductContainerUI* card : cards_) Engine::World::Destroy(card->GetGameObject());
    cards_.clear();
    BuildProducts();
}

void ShopScreen::BuildProducts() {
    SessionManager* session = SessionManager::Instance();
    if (!session || !session->Products() || !_productPrefab || !_productsParent) return;
    std::size_t index = 0;
    for (const auto& product : *session->Products()) {
        // A missing product is skipped without using up an index, so a card's index equals its
        // place in cards_. Succeed relies on that to find the card that was bought.
        if (!product) continue;
        ProductContainerUI& card = _productPrefab(*_productsParent, index);
        card.Setup(*product, index, [this](const VelmoraProduct& bought, std::size_t at) {
            BuyProduct(bought, at);
        });
        cards_.push_back(&card);
        ++index;
    }
}

void ShopScreen::BuyProduct(const VelmoraProduct& product, std::size_t cardIndex) {
    if (purchaseRunning_) return;
    // Set before the coroutine starts, so a second click is ignored until EndPurchase clears it.
    purchaseRunning_ = true;
    StartCoroutine(StartPurchase(product, cardIndex));
}

// The product is taken by value: the card that passed it may be destroyed by a reload while this
// waits.
Engine::Task<> ShopScreen::StartPurchase(VelmoraProduct product, std::size_t cardIndex) {
    ToggleWaitingScreen(true);
    auto started =
        co_await DAOPayment::Instance().StartTransaction(AccountId(), product.product_id);
    ToggleWaitingScreen(false);
    const std::string url = started ? started->url.value_or("") : "";
    const std::string transactionId = started ? started->transaction_id.value_or("") : "";
    // No reply, no page address and no transaction id all end the purchase here, before the
    // attempt is tracked.
    if (url.empty() || transactionId.empty()) {
        PurchaseOutcome outcome;
        outcome.price = product.price;
        outcome.error = "the checkout did not start";
        EndPurchase(std::move(outcome));
        co_return;
    }
    AttributionManager::TrackEvent(
        AttributionEventName::PurchaseAttemptEvent,
        {{"transaction_id", transactionId},
         {"transaction_amount", GlobalVariables::NumberText(product.price)}});
    // Captures copies, because this coroutine ends once the popup is open and the callback runs
    // later.
    auto verify = [this, product, transactionId, cardIndex] {
        StartCoroutine(Verify(product, transactionId, cardIndex));
    };
    BrowserPopup* popup = BrowserPopup::Instance();
    if (!popup) {
        Engine::Log::Error("Page error: no browser popup");
        // With no popup to wait for, the check runs at once, so the purchase still reaches
        // EndPurchase and the flag is released.
        verify();
        co_return;
    }
    popup->DisplayWindow(url, false, verify, [transactionId] { return IsPaid(transactionId); });
}

// Only the server's check says paid; the balance then moves through the account's refresh.
Engine::Task<> ShopScreen::Verify(VelmoraProduct product, std::string transactionId,
                                  std::size_t cardIndex) {
    ToggleWaitingScreen(true);
    auto check = co_await DAOPayment::Instance().CheckTransaction(transactionId);
    // Only a reply that says unpaid is asked for again, and once. A missing first reply isn't
    // repeated, while a missing second one falls into the last branch below.
    if (check && !check->state) {
        co_await Engine::RealSeconds(kRetrySeconds);
        check = co_await DAOPayment::Instance().CheckTransaction(transactionId);
    }
    PurchaseOutcome outcome;
    outcome.transactionId = transactionId;
    outcome.price = product.price;
    if (check && check->state) {
        // Awaited, so the account and product list are refreshed before the waiting screen goes
        // down.
        co_await Succeed(product, transactionId, cardIndex);
        outcome.ok = true;
    } else if (check) {
        // The popup is shown just for a definite refusal; without a reply the payment's state is
        // unknown and only the outcome records it.
        ErrorPopup::Show(kPaymentFailed, nullptr);
        outcome.error = kPaymentFailed;
    } else {
        outcome.error = "no reply to the payment check";
    }
    // Paid, refused and unanswered purchases all wait here, with the screen still covered and
    // purchaseRunning_ still set.
    co_await Engine::RealSeconds(kSettleSeconds);
    ToggleWaitingScreen(false);
    EndPurchase(std::move(outcome));
}

// References are enough here, since Verify awaits this call and keeps its own copies alive
// meanwhile.
Engine::Task<> ShopScreen::Succeed(const VelmoraProduct& product, const std::string& transactionId,
                                   std::size_t cardIndex) {
    co_await AccountManager::Instance().UpdateAccount(true);
    auto products = co_await DAOPayment::Instance().GetAllProducts(AccountId());
    SessionManager* session = SessionManager::Instance();
    if (session && products && !products->empty()) session->SetProducts(std::move(products));
    AttributionManager::TrackEvent(
        AttributionEventName::PurchaseSuccessfulEvent,
        {{"transaction_id", transactionId},
         {"transaction_amount", GlobalVariables::NumberText(product.price)}});
    // The animation starts from the card before the reload destroys it.
    CurrencyAnimation* animation = CurrencyAnimation::Instance();
    // The cards may have been rebuilt during the purchase, so the index is checked against the
    // present list.
    if (animation && cardIndex < cards_.size()) {
        animation->LaunchCurrencyAnimation(true, cards_[cardIndex]->GetGameObject());
    }
    // Also reaches this screen's OnReloadProducts while it is enabled, which rebuilds the cards
    // from the list stored above.
    EventManager::Get<GameEvent::OnReloadProducts>().Invoke();
}

void ShopScreen::RequestWithdraw() {
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentAccount) return;
    // A guest is led to the sign-up in place of the withdrawal, and a missing sign-up popup is
    // only logged.
    if (accounts.IsGuest()) {
        if (_signUpPopup) {
            _signUpPopup->Show();
        } else {
            Engine::Log::Warning("Withdraw: a guest signs up first, and there is no sign-up");
        }
        return;
    }
    if (_withdrawPopup) _withdrawPopup->Show();
}

namespace {

// Switches one tab's content, button and title together, skipping absent parts. The title keeps
// its colour and only fades to 0.4 alpha when off.
void ShowTab(Engine::GameObject* content, SwapableButton* button, Engine::Text* title, bool on) {
    if (content) content->SetActive(on);
    if (button) button->ToggleState(on);
    if (title) {
        Engine::Color colour = title->GetColor();
        colour.a = on ? 1.0f : 0.4f;
        title->SetColor(colour);
    }
}

}  // namespace

void ShopScreen::SwitchToMoneyTab() {
    // The other tab goes off first, so the two contents are never on together.
    ShowTab(_cosmeticTab, _cosmeticTabButton, _cosmeticTitle, false);
    ShowTab(_moneyTab, _moneyTabButton, _moneyTitle, true);
}

void ShopScreen::SwitchToCosmeticTab() {
    if (shelf.list) shelf.list->SetVerticalNormalizedPosition(1.0f);
    ShowTab(_moneyTab, _moneyTabButton, _moneyTitle, false);
    ShowTab(_cosmeticTab, _cosmeticTabButton, _cosmeticTitle, true);
}

void ShopScreen::BuildCosmetics() {
    SessionManager* session = SessionManager::Instance();
    if (!session || !_cosmeticTilesParent) return;
    // Set only past the guard, so a display without a session leaves it false and the next one
    // tries again.
    cosmeticsBuilt_ = true;
    const RefList<Cosmetic> none;
    const RefList<Cosmetic> forSale = CosmeticShelf::ForSale(
        session->Cosmetics() ? *session->Cosmetics() : none, session->OwnedCosmetics());
    for (const auto& cosmetic : forSale) {
        CosmeticButtonUI& tile = CosmeticButtonUI::Create(*_cosmeticTilesParent);
        tile.DisplayCosmetic(cosmetic, true);
        tile.SetupCallback([this](const auto& chosen) { OnCosmeticSelected(chosen); });
        shelf.tiles.push_back(&tile);
    }
}

void ShopScreen::UpdateScreen() {
    // BuildCosmetics appends to shelf.tiles, so the old tiles have to go first. The current
    // category is then applied again, because the new tiles haven't been through it.
    shelf.DestroyTiles();
    BuildCosmetics();
    shelf.DisplayCategory(shelf.Current());
}

void ShopScreen::OnAccountUpdated(Account*) {
    // Before the first build there are no tiles to refresh, and DisplayScreen will make them.
    if (cosmeticsBuilt_) UpdateScreen();
}

void ShopScreen::OnCosmeticSelected(const ::Velmora::Ref<Cosmetic>& cosmetic) {
    if (!_confirmationPopup || cosmeticRunning_) return;
    _confirmationPopup->Show(cosmetic, [this](const auto& chosen) { OnCosmeticValidated(chosen); });
}

void ShopScreen::OnCosmeticValidated(const ::Velmora::Ref<Cosmetic>& cosmetic) {
    AccountManager& accounts = AccountManager::Instance();
    // Checked again at confirmation, since the account or the flag may have changed while the
    // popup was open.
    if (cosmeticRunning_ || !cosmetic || !accounts.CurrentAccount || accounts.IsGuest()) return;
    cosmeticRunning_ = true;
    StartCoroutine(BuyCosmetic(cosmetic));
}

// A refused or unanswered purchase says nothing; a replay gets the stored reply back.
Engine::Task<> ShopScreen::BuyCosmetic(::Velmora::Ref<Cosmetic> cosmetic) {
    ToggleWaitingScreen(true);
    AccountManager& accounts = AccountManager::Instance();
    auto bought = co_await DAOCosmetics::Instance().BuyCosmetic(accounts.CurrentAccount->id,
                                                                cosmetic->cosmetic_id);
    SessionManager* session = SessionManager::Instance();
    // The account is tested again because it can be gone after the wait.
    if (bought && session && accounts.CurrentAccount) {
        // Ownership and balance are updated before the event, since OnAccountUpdated rebuilds the
        // shelf from the session. With a balance of 500 and a price of 120, listeners find 380.
        session->AddOwnedCosmetic(bought);
        accounts.CurrentAccount->soft_currency_amount -= bought->price;
        EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(accounts.CurrentAccount.get());
    }
    ToggleWaitingScreen(false);
    cosmeticRunning_ = false;
}

void ShopScreen::EndPurchase(PurchaseOutcome outcome) {
    lastPurchase_ = std::move(outcome);
    // Released after the outcome is stored, so the flag reads false only once lastPurchase_ holds
    // the finished purchase.
    purchaseRunning_ = false;
}

}  // namespace Velmora
