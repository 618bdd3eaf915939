/*
 * Fills an empty database from seven JSON files; in one that already has games it only adds
 * missing score rate ceilings. LoadIfEmpty works inside one store.Write call: ReadFile parses a
 * file whole, and a loader turns its entries into INSERTs. Required fields are read with at(),
 * which throws when the key is absent, while optional ones use value() with a default. LoadIfEmpty
 * rethrows those JSON exceptions as std::runtime_error, so the loaders carry no error handling of
 * their own.
 */
#include "server/domain/catalogue_loader.hpp"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/domain/money.hpp"

namespace Velmora::Server {
namespace {

using Json = nlohmann::json;

Json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read catalogue file " + file.string());
    // Parsing runs with exceptions off, so broken syntax comes back as a discarded value and can
    // be reported with the file's name.
    Json data = Json::parse(in, nullptr, false);
    if (data.is_discarded())
        throw std::runtime_error("catalogue file is not JSON: " + file.string());
    return data;
}

// An absent key counts as an amount of 0.0; a key that is present but not a number makes value()
// throw, which stops the load.
int64_t Cents(const Json& item, const char* key) {
    return Money::ToCents(item.value(key, 0.0));
}

// An absent key gives 0. Only JSON true or false is accepted otherwise: a number such as 1 throws.
int64_t Flag(const Json& item, const char* key) {
    return item.value(key, false) ? 1 : 0;
}

// A missing or non-numeric ceiling does not throw but becomes NULL, the state
// FillMissingRateCeilings looks for later.
Value RateCeiling(const Json& game) {
    auto found = game.find("score_per_second_ceiling");
    if (found == game.end() || !found->is_number()) return Value();
    return Value(found->get<double>());
}

// The game's id in input records; NULL leaves the header's game unchecked.
Value RecordGame(const Json& game) {
    auto found = game.find("record_game");
    if (found == game.end() || !found->is_string()) return Value();
    return Value(found->get<std::string>());
}

// house_score is an array of minimum then maximum: [200, 900] fills house_score_min with 200 and
// house_score_max with 900, and fewer than two elements throw.
void LoadGames(Transaction& tx, const Json& games) {
    for (const Json& g : games) {
        tx.Execute(
            "INSERT INTO games (id, name, duration, is_available, orange_score_threshold,"
            " red_score_threshold, orange_time_threshold, red_time_threshold, house_score_min,"
            " house_score_max, score_cap, xp_per_match, score_rate_ceiling, record_game) VALUES (?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {g.at("game_id").get<int64_t>(), g.at("name").get<std::string>(),
             g.value("duration", int64_t{180}), Flag(g, "is_available"),
             g.value("orange_score_threshold", 0.0), g.value("red_score_threshold", 0.0),
             g.value("orange_time_threshold", 0.0), g.value("red_time_threshold", 0.0),
             g.at("house_score").at(0).get<int64_t>(), g.at("house_score").at(1).get<int64_t>(),
             g.value("score_cap", int64_t{100000}), g.value("xp_per_match", int64_t{50}),
             RateCeiling(g), RecordGame(g)});
    }
}

// A database made before the ceilings were measured takes them from the catalogue once.
void FillMissingRateCeilings(Transaction& tx, const std::filesystem::path& file) {
    // The count avoids opening the file when no ceiling is missing. A game whose catalogue entry
    // has no numeric ceiling stays NULL, so the file is read again on the next call.
    if (tx.QueryInt("SELECT COUNT(*) FROM games WHERE score_rate_ceiling IS NULL") == 0) return;
    if (!std::filesystem::exists(file)) return;
    for (const Json& g : ReadFile(file)) {
        if (!g.is_object() || !g.contains("game_id")) continue;
        // The IS NULL condition leaves a ceiling already stored untouched, even when the catalogue
        // now holds another number.
        tx.Execute(
            "UPDATE games SET score_rate_ceiling = ? WHERE id = ? AND"
            " score_rate_ceiling IS NULL",
            {RateCeiling(g), g.at("game_id").get<int64_t>()});
    }
}

// Writes one templates row, then one template_rewards row per prize, linked by the template's id.
// The rewards key is required, though its list may be empty; a prize without "virtual" or
// "premium" reads as 0.0 for that amount.
void LoadTemplates(Transaction& tx, const Json& templates) {
    for (const Json& t : templates) {
        int64_t id = t.at("id_template").get<int64_t>();
        tx.Execute(
            "INSERT INTO templates (id, game_id, position, name, entry_price_cents,"
            " entry_price_02_cents, entry_price_type, reward_type, max_places, duration_seconds,"
            " type, is_tutorial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, t.at("game_id").get<int64_t>(), t.value("position", int64_t{0}),
             t.at("name").get<std::string>(), Cents(t, "entry_price"), Cents(t, "entry_price_02"),
             t.at("entry_price_type").get<std::string>(), t.at("reward_type").get<std::string>(),
             t.at("max_places").get<int64_t>(), t.value("duration_seconds", int64_t{180}),
             t.value("type", std::string("tournament")), Flag(t, "is_tutorial")});
        for (const Json& r : t.at("rewards")) {
            tx.Execute(
                "INSERT INTO template_rewards (template_id, rank, soft_cents, hard_cents)"
                " VALUES (?, ?, ?, ?)",
                {id, r.at("account_rank").get<int64_t>(), Cents(r, "virtual"),
                 Cents(r, "premium")});
        }
    }
}

// cosmetic_ids is kept as JSON text in one column: [4, 7] is stored as "[4,7]" and an absent key
// as "[]".
void LoadLevels(Transaction& tx, const Json& levels) {
    for (const Json& l : levels) {
        tx.Execute(
            "INSERT INTO levels (level_id, xp_start, xp_finish, soft_cents, hard_cents, "
            "cosmetic_ids)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            {l.at("level_id").get<int64_t>(), l.at("xp_start").get<int64_t>(),
             l.at("xp_finish").get<int64_t>(), Cents(l, "soft_currency_amount"),
             Cents(l, "hard_currency_amount"), l.value("cosmetic_ids", Json::array()).dump()});
    }
}

void LoadCosmetics(Transaction& tx, const Json& cosmetics) {
    for (const Json& c : cosmetics) {
        tx.Execute(
            "INSERT INTO cosmetics (id, name, image_path, price_cents, price_type, type, "
            "is_default)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {c.at("cosmetic_id").get<int64_t>(), c.at("name").get<std::string>(),
             c.at("image_path").get<std::string>(), Cents(c, "price"),
             c.value("price_type", std::string("virtual")), c.at("type").get<std::string>(),
             Flag(c, "is_default")});
    }
}

void LoadProducts(Transaction& tx, const Json& products) {
    // The position comes from the order in the file, starting at 0, so the third product gets 2
    // and moving entries changes what a fresh load stores.
    int64_t position = 0;
    for (const Json& p : products) {
        tx.Execute(
            "INSERT INTO products (id, position, name, pricing_id, virtual_currency_bonus,"
            " description, type, price_type, price_cents, bonus_cents, is_best_value,"
            " is_first_purchase_only, is_most_popular) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)",
            {p.at("product_id").get<int64_t>(), position++, p.at("name").get<std::string>(),
             p.value("pricing_id", std::string()), p.value("virtual_currency_bonus", std::string()),
             p.value("description", std::string()), p.value("type", std::string("premium")),
             p.value("price_type", std::string()), Cents(p, "price"), Cents(p, "bonus_amount"),
             Flag(p, "is_best_value"), Flag(p, "is_first_purchase_only"),
             Flag(p, "is_most_popular")});
    }
}

void LoadQuests(Transaction& tx, const Json& quests) {
    for (const Json& q : quests) {
        tx.Execute(
            "INSERT INTO quest_defs (id, quest_type, description, game_id, check_type, check_data,"
            " max_progression, soft_cents, hard_cents) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {q.at("id").get<int64_t>(), q.at("quest_type").get<std::string>(),
             q.at("quest_description").get<std::string>(), q.value("game_id", int64_t{0}),
             q.at("check_type").get<std::string>(), q.at("check_data").get<std::string>(),
             q.at("max_progression").get<int64_t>(), Cents(q, "soft_currency_amount"),
             Cents(q, "hard_currency_amount")});
    }
}

// Expects one JSON object rather than a list: each member name becomes a key, and its value must
// be a number or get throws.
void LoadGlobalValues(Transaction& tx, const Json& values) {
    for (const auto& [key, value] : values.items()) {
        tx.Execute("INSERT INTO global_values (key, value) VALUES (?, ?)",
                   {key, value.get<double>()});
    }
}

}  // namespace

// The environment variable is looked up at run time and wins over the macro of the same name, a
// path fixed when the program is built.
std::filesystem::path CatalogueLoader::DefaultFolder() {
    if (const char* root = std::getenv("VELMORA_SOURCE_DIR")) {
        return std::filesystem::path(root) / "content" / "catalogue";
    }
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "catalogue";
}

bool CatalogueLoader::LoadIfEmpty(Store& store, const std::filesystem::path& folder) {
    bool loaded = false;
    store.Write([&](Transaction& tx) {
        // Rows in games alone decide whether the database counts as filled; the other tables are
        // not looked at. This path leaves loaded false, even when ceilings were added.
        if (tx.QueryInt("SELECT COUNT(*) FROM games") > 0) {
            try {
                FillMissingRateCeilings(tx, folder / "games.json");
            } catch (const std::exception&) {
                // Without the catalogue the score cap alone applies, as before.
            }
            return true;
        }
        try {
            LoadGames(tx, ReadFile(folder / "games.json"));
            LoadTemplates(tx, ReadFile(folder / "templates.json"));
            LoadLevels(tx, ReadFile(folder / "levels.json"));
            LoadCosmetics(tx, ReadFile(folder / "cosmetics.json"));
            LoadProducts(tx, ReadFile(folder / "products.json"));
            LoadQuests(tx, ReadFile(folder / "quests.json"));
            LoadGlobalValues(tx, ReadFile(folder / "global_values.json"));
        } catch (const nlohmann::json::exception& error) {
            // Only JSON access errors, such as a missing key, are wrapped here; the
            // std::runtime_error from ReadFile already names its file and passes through
            // unchanged.
            throw std::runtime_error("the catalogue in " + folder.string() +
                                     " is malformed: " + error.what());
        }
        loaded = true;
        return true;
    });
    return loaded;
}

}  // namespace Velmora::Server
