/*
 * Defines plain value records for the shop, payments and payouts, which shop.cpp ties to JSON
 * keys. Numbers and flags start at 0 or false while texts start absent, so after a read only a
 * text can show that its key was missing or null.
 */
#pragma once

#include "client/backend/records/record_json.hpp"

namespace Velmora {

// Backend-wide settings. The key names are the backend's own.
struct GlobalValues {
    // A setting left at 0 may be one the reply did not contain, so 0 does not prove the backend
    // sent it.
    float STRIPE_MIN_PAYOUT_CENTS = 0;
    float STRIPE_MAX_PAYOUT_CENTS = 0;
    float SHOP_BONUS_COINS_AMOUNT = 0;
    float SHOP_BONUS_COINS_PER_DAY = 0;
    float SHOP_BONUS_COINS_PER_HOUR = 0;
    float SHOP_BONUS_COINS_FREE_USE_HOUR = 0;
};

// A shop product.
struct VelmoraProduct {
    int product_id = 0;
    Text name;
    Text pricing_id;
    Text virtual_currency_bonus;
    Text description;
    Text stripe_payment_link;
    Text type;
    Text price_type;
    float price = 0;
    float bonus_amount = 0;
    bool is_best_value = false;
    bool is_first_purchase_only = false;
    bool is_most_popular = false;

    bool IsPremium() const;
};

struct TransactionResponse {
    Text url;
    Text transaction_id;
};

struct TransactionCheck {
    // Stays false when the reply has no state key, which looks the same as an explicit false.
    bool state = false;
    Text message;
};

// Banking details for a withdrawal; only payPalEmail ever leaves the device.
struct BankingInfo {
    Text email;
    Text firstName;
    Text lastName;
    Text addressLine;
    Text addressCity;
    Text addressPC;
    Text addressCountry;
    int dobDay = 0;
    int dobMonth = 0;
    int dobYear = 0;
    Text iban;
    Text bankCountry;
    Text bankCurrency;
    Text payPalEmail;

    // Takes the string by value so that a caller can move it in.
    static BankingInfo FromPayPalEmail(std::string payPalEmail);
};

}  // namespace Velmora
