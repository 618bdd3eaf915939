/*
 * Lists cosmetics, sells them for coins and switches which ones a player wears. Ownership is a row
 * in player_cosmetics and wearing is its equipped flag, so Buy and the two grants add rows while
 * Equip only changes flags. The three lists share one column set and Record, which also shapes the
 * reply of Buy. Database work runs in the transaction the caller passes in.
 */
#include "server/domain/cosmetics.hpp"

#include "server/domain/ledger.hpp"
#include "server/domain/money.hpp"

namespace Velmora::Server {
namespace {

// Queries using this must alias cosmetics as c. Record reads the same six columns by name, so a
// column it starts to read has to be added here too.
constexpr const char* kColumns = "c.id, c.name, c.image_path, c.price_cents, c.price_type, c.type";

Json List(Transaction& tx, const std::string& sql, const Params& params) {
    Json list = Json::array();
    for (const Row& row : tx.Query(sql, params)) list.push_back(Cosmetics::Record(row));
    return list;
}

}  // namespace

Json Cosmetics::Record(const Row& row) {
    return Json{
        {"cosmetic_id", row.Int("id")},         {"name", row.Text("name")},
        {"image_path", row.Text("image_path")}, {"price", Money::FromCents(row.Int("price_cents"))},
        {"price_type", row.Text("price_type")}, {"type", row.Text("type")}};
}

Json Cosmetics::Catalogue(Transaction& tx) const {
    return List(tx, std::string("SELECT ") + kColumns + " FROM cosmetics c ORDER BY c.id", {});
}

Json Cosmetics::Owned(Transaction& tx, int64_t player_id) const {
    return List(tx,
                std::string("SELECT ") + kColumns +
                    " FROM cosmetics c JOIN player_cosmetics p ON p.cosmetic_id = c.id"
                    " WHERE p.player_id = ? ORDER BY c.id",
                {player_id});
}

Json Cosmetics::Equipped(Transaction& tx, int64_t player_id) const {
    return List(tx,
                std::string("SELECT ") + kColumns +
                    " FROM cosmetics c JOIN player_cosmetics p ON p.cosmetic_id = c.id"
                    " WHERE p.player_id = ? AND p.equipped = 1 ORDER BY c.id",
                {player_id});
}

void Cosmetics::GrantDefaults(Transaction& tx, int64_t player_id) const {
    tx.Execute(
        "INSERT OR IGNORE INTO player_cosmetics (player_id, cosmetic_id, equipped)"
        " SELECT ?, id, 1 FROM cosmetics WHERE is_default = 1",
        {player_id});
}

// Selecting from cosmetics makes an unknown id insert nothing, so false means either already owned
// or no such item.
bool Cosmetics::Grant(Transaction& tx, int64_t player_id, int64_t cosmetic_id) const {
    return tx.Execute(
               "INSERT OR IGNORE INTO player_cosmetics (player_id, cosmetic_id, equipped)"
               " SELECT ?, id, 0 FROM cosmetics WHERE id = ?",
               {player_id, cosmetic_id}) > 0;
}

Reply Cosmetics::Buy(Transaction& tx, const Caller& caller, int64_t cosmetic_id) const {
    auto item = tx.QueryOne(std::string("SELECT ") + kColumns + " FROM cosmetics c WHERE c.id = ?",
                            {cosmetic_id});
    if (!item) return Reply::Message(404, "This item does not exist.");
    int64_t price = item->Int("price_cents");
    // A price of exactly 0 or 100 cents is refused, while 99 or 101 goes on to the ownership
    // check.
    if (price == 0 || price == 100) return Reply::Message(409, "This item is not for sale.");
    if (tx.QueryInt("SELECT COUNT(*) FROM player_cosmetics WHERE player_id = ? AND cosmetic_id = ?",
                    {caller.player_id, cosmetic_id}) > 0) {
        return Reply::Message(409, "You already own this item.");
    }
    // Balance check and debit are one statement, so this debit cannot take the balance below zero:
    // at a price of 500, a balance of 300 matches no row and gives 402, while 800 becomes 300. The
    // ownership check has to come first, or a repeat purchase would be charged for nothing new.
    if (tx.Execute(
            "UPDATE players SET soft_cents = soft_cents - ? WHERE id = ? AND soft_cents >= ?",
            {price, caller.player_id, price}) == 0) {
        return Reply::Message(402, "Not enough coins to buy this item.");
    }
    Ledger::Record(tx, caller.player_id, "cosmetic", std::to_string(cosmetic_id), {-price},
                   context_.Now());
    Grant(tx, caller.player_id, cosmetic_id);
    return Reply::Ok(Record(*item));
}

Reply Cosmetics::Equip(Transaction& tx, const Caller& caller, int64_t cosmetic_id) const {
    auto owned = tx.QueryOne(
        "SELECT c.type FROM cosmetics c JOIN player_cosmetics p ON p.cosmetic_id = c.id"
        " WHERE p.player_id = ? AND c.id = ?",
        {caller.player_id, cosmetic_id});
    if (!owned) return Reply::Message(404, "You do not own this item.");
    // Takes off whatever is worn of the same type and leaves other types alone, so one item per
    // type stays on. Run after the next statement, it would take off the new item as well.
    tx.Execute(
        "UPDATE player_cosmetics SET equipped = 0 WHERE player_id = ? AND cosmetic_id IN"
        " (SELECT id FROM cosmetics WHERE type = ?)",
        {caller.player_id, owned->Text("type")});
    tx.Execute("UPDATE player_cosmetics SET equipped = 1 WHERE player_id = ? AND cosmetic_id = ?",
               {caller.player_id, cosmetic_id});
    return Reply::Ok(Json{{"state", true}});
}

}  // namespace Velmora::Server
