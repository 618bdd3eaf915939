/*
 * Plays the shop's flows as a list of named stages, polled one at a time: a stage that returns
 * false is asked again on the next Step(), and true hands over to the one after it. SetOptions
 * builds the list from the options, and the Add methods append stages through helpers such as Tap
 * and Type. Stages pass results on through members, such as boughtCosmetic_ from the purchase to
 * the equip flow. Branches are made with SkipTo, which finds its target by the stage's name, so a
 * renamed stage must be renamed there too.
 */
#include "client/autoplay/shop_flows.hpp"

#include <iostream>
#include <nlohmann/json.hpp>

#include "client/autoplay/account_steps.hpp"
#include "client/autoplay/ui_tapper.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/account/profile_popup.hpp"
#include "client/meta/account/sign_up_popup.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/cosmetics/cosmetic_confirmation_popup.hpp"
#include "client/meta/cosmetics/cosmetic_shelf.hpp"
#include "client/meta/cosmetics/customization_popup.hpp"
#include "client/meta/cosmetics/swapable_button.hpp"
#include "client/meta/shop/product_container_ui.hpp"
#include "client/meta/shop/shop_screen.hpp"
#include "client/meta/withdrawal/banking_information_popup.hpp"
#include "client/meta/withdrawal/withdraw_popup.hpp"
#include "client/meta/withdrawal/withdrawal_code_popup.hpp"
#include "client/ui/browser_popup.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"

namespace Velmora {

using Engine::Button;
using Engine::GameObject;
using Clock = std::chrono::steady_clock;

namespace {

// The player closes the checkout's popup once a poll has had its chance to close it.
constexpr double kCloseCheckoutAfter = BrowserPopup::kPollSeconds + 1.5;

template <class T>
T* Shown() {
    T* found = Engine::World::FindObjectOfType<T>();
    return found && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
}

// A popup that is closing counts as not open even while its object is active, so a stage neither
// taps it nor takes it for the next one to work on. Null is accepted, which lets callers pass the
// result of Shown() directly.
template <class T>
bool Open(T* popup) {
    return popup && popup->GetGameObject().ActiveInHierarchy() && !popup->IsClosing();
}

bool IsWaiting() {
    auto* waiting = Engine::World::FindObjectOfType<WaitingScreen>();
    return waiting && waiting->IsShown();
}

// Gives null for a button that is absent, hidden or not interactable. Tap stages read null as "not
// yet" and ask again on the next poll.
GameObject* Pressable(Button* button) {
    return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable()
               ? &button->GetGameObject()
               : nullptr;
}

GameObject* ChildButton(GameObject* root, std::string_view path) {
    GameObject* child = root ? root->FindChild(path) : nullptr;
    return child ? Pressable(child->GetComponent<Button>()) : nullptr;
}

Account* CurrentAccount() {
    return AccountManager::Instance().CurrentAccount.get();
}

// The member pointer picks which balance to read, at the moment the line is built. Without an
// account the balance is reported as 0.
nlohmann::json Balance(float Account::*field) {
    Account* account = CurrentAccount();
    return account ? account->*field : 0.0f;
}

std::vector<int> EquippedIds() {
    std::vector<int> ids;
    if (SessionManager* session = SessionManager::Instance())
        for (const auto& cosmetic : session->EquippedCosmetics())
            if (cosmetic) ids.push_back(cosmetic->cosmetic_id);
    return ids;
}

}  // namespace

ShopFlows::ShopFlows(UiTapper& tapper) : tapper_(tapper) {}

// The order matters: the equip flow uses the id that the cosmetic purchase left in
// boughtCosmetic_, so it has to come after it. The clock is restarted here for the first stage, as
// Step() does for the later ones.
void ShopFlows::SetOptions(const ShopFlowOptions& options) {
    options_ = options;
    stages_.clear();
    next_ = 0;
    stageSince_ = Clock::now();
    if (options_.buyProduct) AddPurchase();
    if (options_.buyCosmetic) AddCosmeticPurchase();
    if (options_.equip) AddEquip();
    if (options_.withdraw) AddWithdrawal();
}

bool ShopFlows::Step() {
    // Several stages can finish in one call, since the loop goes on until one is not done. The
    // index moves before the clock restarts, so stageSince_ measures the time spent in the current
    // stage alone.
    while (next_ < stages_.size()) {
        if (!stages_[next_].done()) return false;
        ++next_;
        stageSince_ = Clock::now();
    }
    return true;
}

void ShopFlows::Print(const std::string& line) {
    std::cout << line << std::endl;
}

// An id of 0 means no cosmetic and is printed as null. The line is printed once per run of the
// flows: by the purchase when nothing is to be equipped, otherwise at the end of the equip flow,
// when the equipped ids include the change.
void ShopFlows::PrintCosmetic() {
    nlohmann::json line{
        {"flow", "cosmetic"},
        {"id", boughtCosmetic_ ? nlohmann::json(boughtCosmetic_) : nlohmann::json()},
        {"inert", cosmeticInert_},
        {"soft", Balance(&Account::soft_currency_amount)},
        {"equipped", EquippedIds()}};
    Print(line.dump());
}

// The stage after this one is `what`.
void ShopFlows::SkipTo(const std::string& what) {
    // Stops one short of the target because Step() adds one after the stage returns true: from
    // stage 4 to stage 9, next_ becomes 8 and then 9. The calling stage must therefore return
    // true. The search runs forward only, and an unknown name leaves the order as it is.
    for (std::size_t i = next_ + 1; i < stages_.size(); ++i) {
        if (stages_[i].what == what) {
            next_ = i - 1;
            return;
        }
    }
}

// Keeps the first reason and puts next_ at the end of the list, so the following Step() reports
// that everything is over. The remaining stages are not run.
void ShopFlows::Fail(const std::string& reason) {
    ok_ = false;
    if (failure_.empty()) failure_ = reason;
    next_ = stages_.size();
}

// The target is looked up again on each poll, so no pointer to a widget is held between frames.
// The stage ends when the tap is accepted, not when its effect shows; the stage after it has to
// wait for that effect.
void ShopFlows::Tap(const std::string& what, std::function<GameObject*()> target) {
    stages_.push_back({what, [this, target = std::move(target)] {
                           if (IsWaiting()) return false;
                           GameObject* object = target();
                           return object && tapper_.TapWhenSettled(*object);
                       }});
}

// Goes through its phases over several polls: tap until the field has focus, hand over the text
// once, then wait for the injector to finish. The text is computed only once the field has focus,
// so it can depend on something that happened after the stages were built.
void ShopFlows::Type(const std::string& what, std::function<Engine::InputField*()> field,
                     std::function<std::string()> text) {
    stages_.push_back({what, [this, field = std::move(field), text = std::move(text)] {
                           Engine::InputField* target = field();
                           if (!target || !target->GetGameObject().ActiveInHierarchy())
                               return false;
                           if (!target->IsFocused()) {
                               tapper_.TapWhenSettled(target->GetGameObject());
                               return false;
                           }
                           // Without this flag the text would be typed again on each poll. All
                           // typing stages share it, so it is cleared before the stage ends.
                           if (!typed_) {
                               injector_.TypeText(text());
                               typed_ = true;
                               return false;
                           }
                           if (!injector_.IsIdle()) return false;
                           typed_ = false;
                           target->DeactivateInputField();
                           return true;
                       }});
}

// The shop on the tab asked for.
void ShopFlows::OpenShop(bool cosmetics) {
    // Passes at once when the shop is already shown, so a flow that follows another in the shop
    // does not tap the icon again.
    stages_.push_back({"open the shop", [this] {
                           if (Shown<ShopScreen>()) return true;
                           if (!IsWaiting())
                               if (Button* icon = UiTapper::ShownButton("ShopIcon"))
                                   tapper_.TapWhenSettled(*icon);
                           return false;
                       }});
    stages_.push_back(
        {cosmetics ? "open the cosmetics tab" : "open the money tab", [this, cosmetics] {
             ShopScreen* shop = Shown<ShopScreen>();
             if (!shop) return false;
             GameObject* content = cosmetics ? shop->_cosmeticTab : shop->_moneyTab;
             // The tab's active content is the proof that it is selected. Until then the tap is
             // repeated, except while the waiting screen is up.
             if (content && content->ActiveSelf()) return true;
             SwapableButton* tab = cosmetics ? shop->_cosmeticTabButton : shop->_moneyTabButton;
             if (tab && tab->_button && !IsWaiting()) tapper_.TapWhenSettled(*tab->_button);
             return false;
         }});
}

void ShopFlows::CloseInformation() {
    stages_.push_back({"close the message", [this] {
                           InformationPopup* info = InformationPopup::Instance();
                           // The message is optional: with none open, the stage ends as soon as
                           // the waiting screen is gone. After a tap it stays here until the popup
                           // is closing or gone.
                           if (!Open(info)) return !IsWaiting();
                           for (Button* exit : info->ExitButtons())
                               if (Pressable(exit)) tapper_.TapWhenSettled(*exit);
                           return false;
                       }});
}

// The card's Buy, the browser popup (closed by the poll, or by the player's Close when the
// page was not paid), then the check's end.
void ShopFlows::AddPurchase() {
    OpenShop(false);
    // A double tap, as an impatient player's: one checkout all the same.
    stages_.push_back({"buy the product", [this] {
                           ShopScreen* shop = Shown<ShopScreen>();
                           const auto index = static_cast<std::size_t>(*options_.buyProduct);
                           // A card index past the end waits for the list to fill instead of
                           // failing: index 2 needs at least three cards.
                           if (!shop || IsWaiting() || shop->Cards().size() <= index) return false;
                           return tapper_.DoubleTapWhenSettled(*shop->Cards()[index]->_buyButton);
                       }});
    stages_.push_back(
        {"the purchase's end", [this] {
             ShopScreen* shop = Shown<ShopScreen>();
             if (!shop) return false;
             BrowserPopup* popup = BrowserPopup::Instance();
             const double open = std::chrono::duration<double>(Clock::now() - stageSince_).count();
             // The time counts from the start of this stage, just after the double tap, not from
             // the popup's opening. When the checkout is expected to pay, Close is left alone and
             // the poll has to end it.
             if (popup && popup->IsOpen() && !options_.checkoutPays && open > kCloseCheckoutAfter) {
                 if (GameObject* close = ChildButton(&popup->GetGameObject(), "Shown/Window/Close"))
                     tapper_.TapWhenSettled(*close);
             }
             // The result is read only when the purchase has stopped, the waiting screen is gone
             // and an outcome exists.
             if (shop->PurchaseRunning() || IsWaiting() || !shop->LastPurchase()) return false;
             const ShopScreen::PurchaseOutcome& outcome = *shop->LastPurchase();
             nlohmann::json line{{"flow", "purchase"},
                                 {"ok", outcome.ok},
                                 {"transaction_id", outcome.transactionId.empty()
                                                        ? nlohmann::json()
                                                        : nlohmann::json(outcome.transactionId)},
                                 {"price", outcome.price},
                                 {"hard", Balance(&Account::hard_currency_amount)},
                                 {"bonus", Balance(&Account::hard_currency_amount_bonus)},
                                 {"error", outcome.error.empty() ? nlohmann::json()
                                                                 : nlohmann::json(outcome.error)}};
             Print(line.dump());
             return true;
         }});
    CloseInformation();
}

// The cheapest avatar for sale, through its confirmation; a guest's buy buttons are only read.
void ShopFlows::AddCosmeticPurchase() {
    OpenShop(true);
    Tap("the avatar category", [this]() -> GameObject* {
        ShopScreen* shop = Shown<ShopScreen>();
        if (!shop || shop->shelf.categories.empty()) return nullptr;
        // The first category on the shelf is taken for the avatars, so this depends on the order
        // of the categories.
        SwapableCosmeticButton* avatars = shop->shelf.categories.front();
        return avatars && avatars->_button ? &avatars->_button->GetGameObject() : nullptr;
    });
    stages_.push_back({"buy the cheapest avatar", [this] {
                           ShopScreen* shop = Shown<ShopScreen>();
                           if (!shop || IsWaiting()) return false;
                           // The first tile active in the hierarchy decides, since each branch
                           // after that check returns. Prices are not compared here, so the choice
                           // rests on the order of the shelf's tiles.
                           for (CosmeticButtonUI* tile : shop->shelf.tiles) {
                               if (!tile->GetGameObject().ActiveInHierarchy()) continue;
                               if (!tile->_buyButton->IsInteractable()) {
                                   cosmeticInert_ = true;
                                   return true;
                               }
                               // The id is noted when the tap is accepted, before anything is
                               // paid. It stays provisional until the ownership check in the last
                               // stage of this flow.
                               if (tapper_.TapWhenSettled(*tile->_buyButton))
                                   boughtCosmetic_ = tile->GetCosmetic()->cosmetic_id;
                               return boughtCosmetic_ != 0;
                           }
                           // With no tile visible there is nothing to press, which is reported the
                           // same way as a disabled buy button.
                           cosmeticInert_ = true;
                           return true;
                       }});
    stages_.push_back({"confirm the cosmetic", [this] {
                           // No buy button was pressed, so no confirmation will appear and waiting
                           // for one would hold up the flow.
                           if (cosmeticInert_) return true;
                           auto* popup = Shown<CosmeticConfirmationPopup>();
                           if (!Open(popup)) return false;
                           if (GameObject* confirm = Pressable(popup->_confirmButton))
                               if (tapper_.TapWhenSettled(*confirm)) return true;
                           return false;
                       }});
    stages_.push_back({"the cosmetic's purchase", [this] {
                           ShopScreen* shop = Shown<ShopScreen>();
                           if (!shop || shop->CosmeticPurchaseRunning() || IsWaiting() ||
                               Open(Shown<CosmeticConfirmationPopup>()) || !tapper_.IsIdle())
                               return false;
                           // A refused purchase (too few coins) is silent: nothing is owned.
                           SessionManager* session = SessionManager::Instance();
                           // Clearing the id makes the printed line show null and lets the equip
                           // flow fall back to a cosmetic already owned.
                           if (!session ||
                               !CosmeticShelf::Owns(session->OwnedCosmetics(), boughtCosmetic_))
                               boughtCosmetic_ = 0;
                           if (!options_.equip) PrintCosmetic();
                           return true;
                       }});
}

// The profile's customisation: the bought cosmetic (else the first owned one not equipped)
// tried on, then Close, which equips it.
void ShopFlows::AddEquip() {
    Tap("open the profile", [] { return Pressable(UiTapper::ShownButton("ProfileButton")); });
    Tap("open the customisation", []() -> GameObject* {
        ProfilePopup* profile = Shown<ProfilePopup>();
        return Open(profile) ? Pressable(profile->_customizationButton) : nullptr;
    });
    Tap("try the cosmetic on", [this]() -> GameObject* {
        CustomizationPopup* popup = Shown<CustomizationPopup>();
        if (!Open(popup)) return nullptr;
        const std::vector<int> equipped = EquippedIds();
        for (CosmeticButtonUI* tile : popup->shelf.tiles) {
            const auto& cosmetic = tile->GetCosmetic();
            // With an id noted, only that tile will do. Otherwise the first tile that is neither
            // hidden nor equipped is wanted: with 3 and 5 equipped and tiles 3, 5 and 8, it is 8.
            const bool wanted =
                boughtCosmetic_
                    ? cosmetic->cosmetic_id == boughtCosmetic_
                    : !tile->IsHidden() && std::find(equipped.begin(), equipped.end(),
                                                     cosmetic->cosmetic_id) == equipped.end();
            if (wanted && tile->GetGameObject().ActiveInHierarchy()) {
                // Noting the choice makes later polls return to the same tile if the tap is not
                // accepted at once, and gives PrintCosmetic the id to report.
                boughtCosmetic_ = cosmetic->cosmetic_id;
                return Pressable(tile->_tileButton);
            }
        }
        return nullptr;
    });
    Tap("close the customisation", []() -> GameObject* {
        CustomizationPopup* popup = Shown<CustomizationPopup>();
        return Open(popup) && !popup->ExitButtons().empty()
                   ? Pressable(popup->ExitButtons().front())
                   : nullptr;
    });
    Tap("close the profile", []() -> GameObject* {
        ProfilePopup* profile = Shown<ProfilePopup>();
        // The profile waits for the customisation popup to go first.
        if (Open(Shown<CustomizationPopup>()) || !Open(profile)) return nullptr;
        return profile->ExitButtons().empty() ? nullptr : Pressable(profile->ExitButtons().front());
    });
    stages_.push_back({"the look's change", [this] {
                           if (Open(Shown<ProfilePopup>()) || !tapper_.IsIdle()) return false;
                           PrintCosmetic();
                           return true;
                       }});
}

// Withdraw, the amount, the PayPal form, and the mailed code a new address waits for; a
// guest's tap opens the sign-up instead, which is closed again.
void ShopFlows::AddWithdrawal() {
    // The list holds three endings. A sent withdrawal runs down to "the end"; an amount not taken
    // jumps to closing the withdraw popup; a guest jumps to closing the sign-up. All meet at "the
    // withdrawal is over", and the small stages between them keep one ending from running into the
    // next.
    OpenShop(false);
    Tap("press Withdraw", [] { return Pressable(UiTapper::ShownButton("Withdraw")); });
    stages_.push_back({"the withdraw popup", [this] {
                           // The same press can open either popup, so both are checked on each
                           // poll until one is open.
                           if (Open(Shown<WithdrawPopup>())) return true;
                           SignUpPopup* signUp = Shown<SignUpPopup>();
                           if (!Open(signUp)) return false;
                           nlohmann::json line{{"flow", "withdraw"},
                                               {"amount", *options_.withdraw},
                                               {"message", nullptr},
                                               {"opened", "SignUpPopup"},
                                               {"hard", Balance(&Account::hard_currency_amount)}};
                           Print(line.dump());
                           SkipTo("close the sign-up");
                           return true;
                       }});
    Type(
        "type the amount",
        []() -> Engine::InputField* {
            auto* popup = Shown<WithdrawPopup>();
            return Open(popup) ? popup->_amountInput : nullptr;
        },
        [this] { return std::to_string(*options_.withdraw); });
    Tap("confirm the amount", []() -> GameObject* {
        auto* popup = Shown<WithdrawPopup>();
        return Open(popup) ? Pressable(popup->_confirmButton) : nullptr;
    });
    // An amount the popup does not take (below the minimum once capped at the cash) leaves it
    // open: nothing is sent.
    stages_.push_back({"the PayPal form", [this] {
                           if (Open(Shown<BankingInformationPopup>())) return true;
                           auto* popup = Shown<WithdrawPopup>();
                           // Three seconds after the confirming tap, a withdraw popup that is
                           // still open is taken as a refusal. If it has closed, the stage keeps
                           // waiting for the form instead.
                           if (!Open(popup) || Clock::now() - stageSince_ < std::chrono::seconds(3))
                               return false;
                           nlohmann::json line{{"flow", "withdraw"},
                                               {"amount", *options_.withdraw},
                                               {"message", nullptr},
                                               {"sent", false},
                                               {"typed", popup->_amountInput->GetText()},
                                               {"hard", Balance(&Account::hard_currency_amount)}};
                           Print(line.dump());
                           SkipTo("close the withdraw popup");
                           return true;
                       }});
    Type(
        "type the PayPal e-mail",
        []() -> Engine::InputField* {
            auto* popup = Shown<BankingInformationPopup>();
            return Open(popup) ? popup->_payPalEmail : nullptr;
        },
        [this] { return options_.payPal; });
    stages_.push_back({"note the outbox", [this] {
                           std::error_code ignored;
                           const auto size = std::filesystem::file_size(options_.outbox, ignored);
                           // The size is taken before the form is confirmed, so that mail already
                           // in the outbox lies before the offset given to CodeFor: a file of 2048
                           // bytes gives 2048. A file that cannot be measured, such as one not yet
                           // created, gives 0.
                           outboxOffset_ = ignored ? 0 : size;
                           return true;
                       }});
    Tap("confirm the PayPal form", []() -> GameObject* {
        auto* popup = Shown<BankingInformationPopup>();
        return Open(popup) ? Pressable(popup->_confirmButton) : nullptr;
    });
    stages_.push_back(
        {"the withdrawal's reply", [this] {
             if (IsWaiting() || Open(Shown<BankingInformationPopup>()) || !tapper_.IsIdle())
                 return false;
             // Either popup is an answer. After 15 seconds the stage ends without one, and the
             // following stages decide how to go on.
             return Open(Shown<WithdrawalCodePopup>()) || Open(InformationPopup::Instance()) ||
                    Clock::now() - stageSince_ > std::chrono::seconds(15);
         }});
    stages_.push_back({"a code is asked", [this] {
                           // Without a code popup, both the typing and the confirming of the code
                           // are passed over.
                           if (!Open(Shown<WithdrawalCodePopup>()))
                               SkipTo("the withdrawal's message");
                           return true;
                       }});
    Type(
        "type the mailed code",
        []() -> Engine::InputField* {
            WithdrawalCodePopup* popup = Shown<WithdrawalCodePopup>();
            return Open(popup) ? popup->_code : nullptr;
        },
        [this] {
            Account* account = CurrentAccount();
            const std::string email = account ? account->email.value_or("") : "";
            auto code = AccountSteps::CodeFor(options_.outbox, email, outboxOffset_);
            // The outbox is read once, when the code field has gained focus, so the mail must be
            // there by then. On failure next_ is already at the end, so this stage is not polled
            // again after the empty text is handed over.
            if (!code) Fail("no withdrawal code in the outbox for " + email);
            return code ? std::to_string(*code) : std::string();
        });
    Tap("confirm the code", []() -> GameObject* {
        WithdrawalCodePopup* popup = Shown<WithdrawalCodePopup>();
        return Open(popup) ? Pressable(popup->_confirmButton) : nullptr;
    });
    stages_.push_back({"the withdrawal's message", [this] {
                           if (IsWaiting() || !tapper_.IsIdle()) return false;
                           InformationPopup* info = InformationPopup::Instance();
                           if (!Open(info)) return false;
                           // This stage serves both ways here, with a code and without one, and
                           // takes the popup's text as the backend's answer. The title alone tells
                           // an error from a success.
                           withdrawMessage_ = info->Description();
                           nlohmann::json line{{"flow", "withdraw"},
                                               {"amount", *options_.withdraw},
                                               {"message", withdrawMessage_},
                                               {"sent", true},
                                               {"error", info->Title() == "Error"},
                                               {"hard", Balance(&Account::hard_currency_amount)}};
                           Print(line.dump());
                           return true;
                       }});
    CloseInformation();
    stages_.push_back({"the end", [this] {
                           // Jumps over the stages that close the withdraw popup and the sign-up,
                           // which belong to the other two endings and would wait for popups that
                           // may not be open.
                           SkipTo("the withdrawal is over");
                           return true;
                       }});
    Tap("close the withdraw popup", []() -> GameObject* {
        auto* popup = Shown<WithdrawPopup>();
        return Open(popup) && !popup->ExitButtons().empty()
                   ? Pressable(popup->ExitButtons().front())
                   : nullptr;
    });
    stages_.push_back({"after the withdraw popup", [this] {
                           SkipTo("the withdrawal is over");
                           return true;
                       }});
    Tap("close the sign-up", []() -> GameObject* {
        SignUpPopup* signUp = Shown<SignUpPopup>();
        return Open(signUp) && !signUp->ExitButtons().empty()
                   ? Pressable(signUp->ExitButtons().front())
                   : nullptr;
    });
    // Does nothing itself: it is the landing place for SkipTo, which needs a stage to find, and so
    // has to stay behind the three endings.
    stages_.push_back({"the withdrawal is over", [] { return true; }});
}

}  // namespace Velmora
