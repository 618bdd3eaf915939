#pragma once

#include <optional>
#include <string>

#include "client/backend/records/account.hpp"
#include "client/backend/records/game.hpp"

namespace Velmora {

// How a tournament's entry is paid and what its card and confirmation say about fee and prize.
class EntryFee {
  public:
    EntryFee() = delete;

    static constexpr const char* Virtual = "virtual";
    static constexpr const char* Premium = "premium";
    static constexpr const char* Both = "both";
    static constexpr const char* Ads = "ads";

    static bool IsAdsEntry(const Tournament& tournament);
    // The backend takes an advert in place of the fee only for "ads" tournaments and for coin
    // entries with coin prizes, so the player is never asked to watch one for nothing.
    static bool CanPayByAdvert(const Tournament& tournament);
    // The balance the fee is taken from: premium money for a cash entry, coins otherwise.
    // The bonus balance never counts.
    static float PayingBalance(const Tournament& tournament, const Account& account);
    // Passes when the balance is at least entry_price; entry_price_02 is never compared.
    static bool BalanceCoversFee(const Tournament& tournament, const Account& account);

    // Card texts (inline sprites 0 premium, 3 coin, 5 prize coin). Absent means "leave the
    // text as laid out": an "ads" entry, an unknown type, or a prize type the card ignores.
    static std::optional<std::string> CardEntryFeeText(const Tournament& tournament);
    static std::optional<std::string> CardPrizeText(const Tournament& tournament);
    // Confirmation popup texts (inline sprites 1 premium, 4 coin).
    static std::optional<std::string> ConfirmationEntryFeeText(const Tournament& tournament);
    static std::optional<std::string> ConfirmationPrizeText(const Tournament& tournament);

    // The first-place prize amount of the prize type; absent when the template has none.
    static std::optional<float> FirstPrizeAmount(const Tournament& tournament);
};

}  // namespace Velmora
