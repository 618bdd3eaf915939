/*
 * Chooses the tournament auto-play enters and works out what joining one costs. A requested name
 * is matched against the templates and nothing else is tested. Without a name, paid coin entries
 * are scanned in list order, first for one the balance covers, then regardless of balance. FeeOf
 * separately turns an entry's price type into the amounts due.
 */
#include "client/autoplay/tournament_choice.hpp"

#include "client/meta/tournaments/entry_fee.hpp"

namespace Velmora {

namespace {

constexpr std::string_view kTutorialPrefix = "GAMES_TUTO_";

bool IsPaidCoinEntry(const Tournament& t) {
    return t.entry_price_type == EntryFee::Virtual && t.entry_price > 0 &&
           !TournamentChoice::IsTutorial(t);
}

std::string Names(const RefList<Tournament>& templates) {
    std::string names;
    for (const auto& t : templates) {
        if (!t || !t->name) continue;
        if (!names.empty()) names += ", ";
        names += *t->name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace

bool TournamentChoice::IsTutorial(const Tournament& tournament) {
    return tournament.name && tournament.name->starts_with(kTutorialPrefix);
}

Ref<Tournament> TournamentChoice::Pick(const RefList<Tournament>& templates, const Account& account,
                                       const std::optional<std::string>& name, std::string& error) {
    if (name) {
        for (const auto& t : templates) {
            // A template without a name never equals the request. A tutorial or a free entry can
            // be chosen this way, and the balance is not looked at.
            if (t && t->name == *name) return t;
        }
        error = "no tournament named " + *name + " (offered: " + Names(templates) + ")";
        return nullptr;
    }
    for (const auto& t : templates) {
        if (t && IsPaidCoinEntry(*t) && EntryFee::BalanceCoversFee(*t, account)) return t;
    }
    // Reached only when no fee is covered: with 100 coins and fees of 500 and 200 in that order,
    // the 500 entry is returned because it comes first.
    for (const auto& t : templates) {
        if (t && IsPaidCoinEntry(*t)) return t;
    }
    error = "no coin tournament with an entry fee (offered: " + Names(templates) +
            "); name one with --tournament";
    return nullptr;
}

TournamentChoice::Fee TournamentChoice::FeeOf(const Tournament& t, bool paidByAdvert) {
    Fee fee;
    if (paidByAdvert || EntryFee::IsAdsEntry(t)) {
        fee.advert = true;
        return fee;
    }
    if (t.entry_price_type == EntryFee::Virtual) {
        fee.soft = t.entry_price;
    } else if (t.entry_price_type == EntryFee::Premium) {
        fee.hard = t.entry_price;
    } else if (t.entry_price_type == EntryFee::Both) {
        // With both currencies, entry_price is the premium part: prices 2 and 500 give hard 2 and
        // soft 500.
        fee.hard = t.entry_price;
        fee.soft = t.entry_price_02;
    }
    return fee;
}

}  // namespace Velmora
