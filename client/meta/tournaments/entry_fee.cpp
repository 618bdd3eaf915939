/*
 * Works out from a tournament's type strings and amounts how its entry is paid and which fee and
 * prize texts to show. The text builders keep two outcomes apart: no value tells the caller to
 * leave its text alone, while an empty string blanks it, which happens when the prize type is
 * known but has no first amount. Nothing is stored between calls.
 */
#include "client/meta/tournaments/entry_fee.hpp"

#include "client/core/session/global_variables.hpp"

namespace Velmora {

namespace {

std::string Number(float value) {
    return GlobalVariables::NumberText(value);
}

// A missing type string simply fails to match, so callers need no check of their own; the
// comparison is exact, including case.
bool Is(const Text& text, const char* word) {
    return text && *text == word;
}

// Only the front entry counts. A missing list, an empty one or a null front entry gives no amount.
std::optional<float> FirstAmount(const Array<IndividualReward>& list) {
    if (!list || list->empty() || !list->front()) return std::nullopt;
    return list->front()->amount;
}

}  // namespace

bool EntryFee::IsAdsEntry(const Tournament& tournament) {
    return Is(tournament.entry_price_type, Ads);
}

bool EntryFee::CanPayByAdvert(const Tournament& tournament) {
    return IsAdsEntry(tournament) ||
           (Is(tournament.entry_price_type, Virtual) && Is(tournament.reward_type, Virtual));
}

float EntryFee::PayingBalance(const Tournament& tournament, const Account& account) {
    return tournament.is_entry_cash ? account.hard_currency_amount : account.soft_currency_amount;
}

bool EntryFee::BalanceCoversFee(const Tournament& tournament, const Account& account) {
    // A price of 5 is covered by a balance of 5 but not by 4.5.
    return !(tournament.entry_price > PayingBalance(tournament, account));
}

std::optional<float> EntryFee::FirstPrizeAmount(const Tournament& tournament) {
    // A template without rewards has no prize to show (never an out-of-range read).
    if (!tournament.rewards || tournament.rewards->empty() || !tournament.rewards->front()) {
        return std::nullopt;
    }
    const Reward& first = *tournament.rewards->front();
    // The prize type picks which list of this reward is read; the other list is ignored even when
    // it is filled.
    if (Is(tournament.reward_type, Virtual)) return FirstAmount(first.virtual_rewards);
    if (Is(tournament.reward_type, Premium)) return FirstAmount(first.premium_rewards);
    return std::nullopt;
}

std::optional<std::string> EntryFee::CardEntryFeeText(const Tournament& t) {
    if (Is(t.entry_price_type, Virtual)) return "<sprite=3>" + Number(t.entry_price);
    if (Is(t.entry_price_type, Premium)) {
        return "<sprite=0>" + GlobalVariables::GetRegionalPrice(t.entry_price);
    }
    // In a mixed fee entry_price is the premium part and entry_price_02 the coin part.
    if (Is(t.entry_price_type, Both)) {
        // The euro sign is part of this format whatever the region.
        return "<sprite=0>" + Number(t.entry_price) + "€ + <sprite=3>" + Number(t.entry_price_02);
    }
    return std::nullopt;
}

std::optional<std::string> EntryFee::CardPrizeText(const Tournament& t) {
    if (!Is(t.reward_type, Virtual) && !Is(t.reward_type, Premium)) return std::nullopt;
    const std::optional<float> amount = FirstPrizeAmount(t);
    if (!amount) return std::string();
    if (Is(t.reward_type, Virtual)) return "<sprite=5>" + Number(*amount);
    return GlobalVariables::GetRegionalPrice(*amount);
}

// Same cases as the card's fee text, differing only in the sprite numbers.
std::optional<std::string> EntryFee::ConfirmationEntryFeeText(const Tournament& t) {
    if (Is(t.entry_price_type, Virtual)) return "<sprite=4>" + Number(t.entry_price);
    if (Is(t.entry_price_type, Premium)) {
        return "<sprite=1>" + GlobalVariables::GetRegionalPrice(t.entry_price);
    }
    if (Is(t.entry_price_type, Both)) {
        return "<sprite=1>" + Number(t.entry_price) + "€ + <sprite=4>" + Number(t.entry_price_02);
    }
    return std::nullopt;
}

std::optional<std::string> EntryFee::ConfirmationPrizeText(const Tournament& t) {
    if (!Is(t.reward_type, Virtual) && !Is(t.reward_type, Premium)) return std::nullopt;
    const std::optional<float> amount = FirstPrizeAmount(t);
    if (!amount) return std::string();
    if (Is(t.reward_type, Virtual)) return "<sprite=4>" + Number(*amount);
    // Unlike on the card, a premium prize gets a sprite here too.
    return "<sprite=1>" + GlobalVariables::GetRegionalPrice(*amount);
}

}  // namespace Velmora
