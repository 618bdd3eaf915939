/*
 * Maps the shop, payment and banking records to their JSON keys and adds two small helpers for
 * products and banking details. The field lists are consulted by the generic reader and writer, so
 * a member takes part in JSON only if it is listed here. Keys are matched exactly, including case,
 * and a key that does not match is skipped without an error, leaving the member at its default.
 */
#include "client/backend/records/shop.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora {

// Exact, case-sensitive match; a product whose type is absent is not premium.
bool VelmoraProduct::IsPremium() const {
    return type == "premium";
}

// Sets just this one member. If the result is written as JSON, the other texts appear as null and
// the three dob numbers as 0, because the writer does not drop unset fields.
BankingInfo BankingInfo::FromPayPalEmail(std::string payPalEmail) {
    BankingInfo info;
    info.payPalEmail = std::move(payPalEmail);
    return info;
}

namespace RecordJson {

// These settings are floats, so the backend may send 500 or 500.0 alike.
template <>
const FieldList<GlobalValues>& FieldsOf<GlobalValues>() {
    static const FieldList<GlobalValues> fields = {
        Field<&GlobalValues::STRIPE_MIN_PAYOUT_CENTS>("STRIPE_MIN_PAYOUT_CENTS"),
        Field<&GlobalValues::STRIPE_MAX_PAYOUT_CENTS>("STRIPE_MAX_PAYOUT_CENTS"),
        Field<&GlobalValues::SHOP_BONUS_COINS_AMOUNT>("SHOP_BONUS_COINS_AMOUNT"),
        Field<&GlobalValues::SHOP_BONUS_COINS_PER_DAY>("SHOP_BONUS_COINS_PER_DAY"),
        Field<&GlobalValues::SHOP_BONUS_COINS_PER_HOUR>("SHOP_BONUS_COINS_PER_HOUR"),
        Field<&GlobalValues::SHOP_BONUS_COINS_FREE_USE_HOUR>("SHOP_BONUS_COINS_FREE_USE_HOUR"),
    };
    return fields;
}

// product_id is the one int here: 7 and 7.0 are accepted, 7.5 fails the read. The type key feeds
// IsPremium.
template <>
const FieldList<VelmoraProduct>& FieldsOf<VelmoraProduct>() {
    static const FieldList<VelmoraProduct> fields = {
        Field<&VelmoraProduct::product_id>("product_id"),
        Field<&VelmoraProduct::name>("name"),
        Field<&VelmoraProduct::pricing_id>("pricing_id"),
        Field<&VelmoraProduct::virtual_currency_bonus>("virtual_currency_bonus"),
        Field<&VelmoraProduct::description>("description"),
        Field<&VelmoraProduct::stripe_payment_link>("stripe_payment_link"),
        Field<&VelmoraProduct::type>("type"),
        Field<&VelmoraProduct::price_type>("price_type"),
        Field<&VelmoraProduct::price>("price"),
        Field<&VelmoraProduct::bonus_amount>("bonus_amount"),
        Field<&VelmoraProduct::is_best_value>("is_best_value"),
        Field<&VelmoraProduct::is_first_purchase_only>("is_first_purchase_only"),
        Field<&VelmoraProduct::is_most_popular>("is_most_popular"),
    };
    return fields;
}

// transaction_id is text, so a reply that sends it as a bare number fails with "expected a string,
// got number".
template <>
const FieldList<TransactionResponse>& FieldsOf<TransactionResponse>() {
    static const FieldList<TransactionResponse> fields = {
        Field<&TransactionResponse::url>("url"),
        Field<&TransactionResponse::transaction_id>("transaction_id"),
    };
    return fields;
}

// state must be a JSON boolean; 1 or "true" is an error, not a conversion.
template <>
const FieldList<TransactionCheck>& FieldsOf<TransactionCheck>() {
    static const FieldList<TransactionCheck> fields = {
        Field<&TransactionCheck::state>("state"),
        Field<&TransactionCheck::message>("message"),
    };
    return fields;
}

// The keys are in camel case, unlike the snake case of the product and transaction lists.
template <>
const FieldList<BankingInfo>& FieldsOf<BankingInfo>() {
    static const FieldList<BankingInfo> fields = {
        Field<&BankingInfo::email>("email"),
        Field<&BankingInfo::firstName>("firstName"),
        Field<&BankingInfo::lastName>("lastName"),
        Field<&BankingInfo::addressLine>("addressLine"),
        Field<&BankingInfo::addressCity>("addressCity"),
        Field<&BankingInfo::addressPC>("addressPC"),
        Field<&BankingInfo::addressCountry>("addressCountry"),
        Field<&BankingInfo::dobDay>("dobDay"),
        Field<&BankingInfo::dobMonth>("dobMonth"),
        Field<&BankingInfo::dobYear>("dobYear"),
        Field<&BankingInfo::iban>("iban"),
        Field<&BankingInfo::bankCountry>("bankCountry"),
        Field<&BankingInfo::bankCurrency>("bankCurrency"),
        Field<&BankingInfo::payPalEmail>("payPalEmail"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
