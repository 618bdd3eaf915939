#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace Velmora {

class Account;
namespace Engine {
class Text;
}

// Writes the premium and coin balances into the menu header.
class CurrencyUpdater : public Engine::Component {
  public:
    void SetTexts(Engine::Text* hardCurrency, Engine::Text* softCurrency) {
        _hardCurrency = hardCurrency;
        _softCurrency = softCurrency;
    }

    // Ignored without an account.
    void UpdateCurrencies(Account* updatedAccount);

    // "$15.00" for 12.5 + 2.5 premium money.
    static std::string HardCurrencyText(const Account& account);
    // The coin balance in its shortest form ("1200").
    static std::string SoftCurrencyText(const Account& account);

    void Start() override;
    void Awake() override;

  private:
    Engine::Text* _hardCurrency = nullptr;
    Engine::Text* _softCurrency = nullptr;
};

}  // namespace Velmora
