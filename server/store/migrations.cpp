#include "server/store/migrations.hpp"

#include <iterator>
#include <string_view>
#include <vector>

namespace Velmora::Server {
namespace {

// Money is kept in integer hundredths ("_cents"); times are Unix seconds, UTC.
constexpr std::string_view kVersion1[] = {
    R"(CREATE TABLE players (
        id INTEGER PRIMARY KEY,
        is_guest INTEGER NOT NULL,
        is_house INTEGER NOT NULL DEFAULT 0,
        is_deleted INTEGER NOT NULL DEFAULT 0,
        login TEXT, login_key TEXT UNIQUE, email TEXT UNIQUE, password_hash TEXT,
        guest_token_hash TEXT, device_hash TEXT, referrer_code TEXT,
        created_at INTEGER NOT NULL, last_connection_at INTEGER,
        soft_cents INTEGER NOT NULL DEFAULT 0, hard_cents INTEGER NOT NULL DEFAULT 0,
        bonus_cents INTEGER NOT NULL DEFAULT 0,
        soft_won_cents INTEGER NOT NULL DEFAULT 0, hard_won_cents INTEGER NOT NULL DEFAULT 0,
        total_wins INTEGER NOT NULL DEFAULT 0,
        level INTEGER NOT NULL DEFAULT 1, xp INTEGER NOT NULL DEFAULT 0,
        level_rewards TEXT NOT NULL DEFAULT '',
        is_stripe_connected INTEGER NOT NULL DEFAULT 0,
        payout_total_cents INTEGER NOT NULL DEFAULT 0, last_payout_at INTEGER,
        daily_coin_redemptions INTEGER NOT NULL DEFAULT 0,
        hourly_coin_redemptions INTEGER NOT NULL DEFAULT 0,
        last_daily_reset_at INTEGER, last_hourly_reset_at INTEGER, last_free_coin_at INTEGER,
        shop_coin_total_cents INTEGER NOT NULL DEFAULT 0,
        first_match_done INTEGER NOT NULL DEFAULT 0,
        CHECK (soft_cents >= 0 AND hard_cents >= 0 AND bonus_cents >= 0)))",
    "CREATE INDEX players_device ON players(device_hash, created_at)",
    R"(CREATE TABLE sessions (
        id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
        device_hash TEXT, refresh_hash TEXT NOT NULL UNIQUE,
        created_at INTEGER NOT NULL, last_used_at INTEGER NOT NULL,
        revoked INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE access_tokens (
        token_hash TEXT PRIMARY KEY, session_id INTEGER NOT NULL REFERENCES sessions(id),
        expires_at INTEGER NOT NULL))",
    R"(CREATE TABLE verifications (
        id INTEGER PRIMARY KEY, purpose TEXT NOT NULL, player_id INTEGER NOT NULL,
        email TEXT NOT NULL, target_id INTEGER, code_hash TEXT,
        created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL,
        attempts INTEGER NOT NULL DEFAULT 0, verified_at INTEGER, used INTEGER NOT NULL DEFAULT 0))",
    "CREATE INDEX verifications_player ON verifications(player_id, created_at)",
    "CREATE INDEX verifications_email ON verifications(email, created_at)",
    "CREATE TABLE referral_codes (code TEXT PRIMARY KEY, owner_id INTEGER)",
    // Recent attempts, for rate limits (log-ins per address and peer, referral checks per guest).
    R"(CREATE TABLE attempts (
        kind TEXT NOT NULL, subject TEXT NOT NULL, peer TEXT NOT NULL, at INTEGER NOT NULL))",
    "CREATE INDEX attempts_subject ON attempts(kind, subject, at)",
    "CREATE INDEX attempts_peer ON attempts(kind, peer, at)",
    R"(CREATE TABLE idempotency (
        route TEXT NOT NULL, key_hash TEXT NOT NULL, caller TEXT NOT NULL,
        status INTEGER NOT NULL, body TEXT, outcome TEXT, created_at INTEGER NOT NULL,
        PRIMARY KEY (route, key_hash, caller)))",
    R"(CREATE TABLE games (
        id INTEGER PRIMARY KEY, name TEXT NOT NULL, duration INTEGER NOT NULL,
        is_available INTEGER NOT NULL, orange_score_threshold REAL, red_score_threshold REAL,
        orange_time_threshold REAL, red_time_threshold REAL,
        house_score_min INTEGER NOT NULL, house_score_max INTEGER NOT NULL,
        score_cap INTEGER NOT NULL, xp_per_match INTEGER NOT NULL))",
    R"(CREATE TABLE templates (
        id INTEGER PRIMARY KEY, game_id INTEGER NOT NULL REFERENCES games(id),
        position INTEGER NOT NULL, name TEXT NOT NULL,
        entry_price_cents INTEGER NOT NULL, entry_price_02_cents INTEGER NOT NULL,
        entry_price_type TEXT NOT NULL, reward_type TEXT NOT NULL, max_places INTEGER NOT NULL,
        duration_seconds INTEGER NOT NULL, type TEXT, is_tutorial INTEGER NOT NULL))",
    R"(CREATE TABLE template_rewards (
        template_id INTEGER NOT NULL REFERENCES templates(id), rank INTEGER NOT NULL,
        soft_cents INTEGER NOT NULL, hard_cents INTEGER NOT NULL,
        PRIMARY KEY (template_id, rank)))",
    R"(CREATE TABLE matches (
        id INTEGER PRIMARY KEY, template_id INTEGER NOT NULL REFERENCES templates(id),
        seed INTEGER NOT NULL, state TEXT NOT NULL, created_at INTEGER NOT NULL,
        open_places INTEGER NOT NULL, finished_at INTEGER))",
    // Joining looks for the oldest match of a template with a free place.
    "CREATE INDEX matches_open ON matches(template_id, created_at) WHERE state = 'ongoing' AND"
    " open_places > 0",
    "CREATE INDEX matches_ongoing ON matches(created_at) WHERE state = 'ongoing'",
    R"(CREATE TABLE match_players (
        match_id INTEGER NOT NULL REFERENCES matches(id),
        player_id INTEGER NOT NULL REFERENCES players(id),
        is_house INTEGER NOT NULL DEFAULT 0, state TEXT NOT NULL,
        score INTEGER NOT NULL DEFAULT 0, duration REAL NOT NULL DEFAULT 0,
        raw_score REAL, raw_duration REAL,
        joined_at INTEGER NOT NULL, saved_at INTEGER, save_seq INTEGER,
        fee_soft_cents INTEGER NOT NULL DEFAULT 0, fee_hard_cents INTEGER NOT NULL DEFAULT 0,
        fee_bonus_cents INTEGER NOT NULL DEFAULT 0, was_rewarded_entry INTEGER NOT NULL DEFAULT 0,
        rank INTEGER, prize_soft_cents INTEGER NOT NULL DEFAULT 0,
        prize_hard_cents INTEGER NOT NULL DEFAULT 0,
        reward_collected INTEGER NOT NULL DEFAULT 0, join_reply TEXT, save_reply TEXT,
        PRIMARY KEY (match_id, player_id)))",
    "CREATE INDEX match_players_player ON match_players(player_id, joined_at)",
    R"(CREATE TABLE quest_defs (
        id INTEGER PRIMARY KEY, quest_type TEXT NOT NULL, description TEXT NOT NULL,
        game_id INTEGER NOT NULL, check_type TEXT NOT NULL, check_data TEXT NOT NULL,
        max_progression INTEGER NOT NULL, soft_cents INTEGER NOT NULL, hard_cents INTEGER NOT NULL))",
    R"(CREATE TABLE player_quests (
        id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
        quest_def_id INTEGER NOT NULL REFERENCES quest_defs(id),
        period_start INTEGER NOT NULL, period_end INTEGER NOT NULL,
        progress INTEGER NOT NULL DEFAULT 0, is_completed INTEGER NOT NULL DEFAULT 0,
        is_redeemed INTEGER NOT NULL DEFAULT 0,
        UNIQUE (player_id, quest_def_id, period_start)))",
    R"(CREATE TABLE levels (
        level_id INTEGER PRIMARY KEY, xp_start INTEGER NOT NULL, xp_finish INTEGER NOT NULL,
        soft_cents INTEGER NOT NULL, hard_cents INTEGER NOT NULL, cosmetic_ids TEXT NOT NULL))",
    R"(CREATE TABLE cosmetics (
        id INTEGER PRIMARY KEY, name TEXT NOT NULL, image_path TEXT NOT NULL,
        price_cents INTEGER NOT NULL, price_type TEXT, type TEXT NOT NULL,
        is_default INTEGER NOT NULL))",
    R"(CREATE TABLE player_cosmetics (
        player_id INTEGER NOT NULL REFERENCES players(id),
        cosmetic_id INTEGER NOT NULL REFERENCES cosmetics(id),
        equipped INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, cosmetic_id)))",
    R"(CREATE TABLE products (
        id INTEGER PRIMARY KEY, position INTEGER NOT NULL, name TEXT NOT NULL, pricing_id TEXT,
        virtual_currency_bonus TEXT, description TEXT, type TEXT NOT NULL, price_type TEXT,
        price_cents INTEGER NOT NULL, bonus_cents INTEGER NOT NULL,
        is_best_value INTEGER NOT NULL, is_first_purchase_only INTEGER NOT NULL,
        is_most_popular INTEGER NOT NULL))",
    R"(CREATE TABLE transactions (
        id TEXT PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
        product_id INTEGER NOT NULL REFERENCES products(id),
        price_cents INTEGER NOT NULL, bonus_cents INTEGER NOT NULL, state TEXT NOT NULL,
        created_at INTEGER NOT NULL, settled_at INTEGER))",
    R"(CREATE TABLE withdrawals (
        id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
        amount_cents INTEGER NOT NULL, method TEXT NOT NULL, paypal_email TEXT,
        peer_address TEXT, state TEXT NOT NULL, reply TEXT NOT NULL, created_at INTEGER NOT NULL))",
    "CREATE TABLE global_values (key TEXT PRIMARY KEY, value REAL NOT NULL)",
};

// Money and account integrity: request fingerprints, measured score ceilings, held
// withdrawals and the payout addresses an account has confirmed.
constexpr std::string_view kVersion2[] = {
    // SHA-256 of the request body a key was first used with.
    "ALTER TABLE idempotency ADD COLUMN body_hash TEXT",
    // Points per second no honest play exceeds (NULL: only the score cap applies).
    "ALTER TABLE games ADD COLUMN score_rate_ceiling REAL",
    // A cash match with an impossible save waits here instead of paying.
    "ALTER TABLE matches ADD COLUMN under_review INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE withdrawals ADD COLUMN payout_address TEXT",
    "ALTER TABLE withdrawals ADD COLUMN verification_id INTEGER",
    R"(CREATE TABLE payout_addresses (
        player_id INTEGER NOT NULL REFERENCES players(id), address TEXT NOT NULL,
        confirmed_at INTEGER NOT NULL, PRIMARY KEY (player_id, address)))",
};

// A statement of a migration; `postgres`, when set, replaces `sql` on PostgreSQL, for what
// the common SQL cannot say.
struct Step {
    std::string_view sql;
    std::string_view postgres = {};
};

// History reads and the templates list without a scan of a player's history.
constexpr Step kVersion3[] = {
    // Results: a player's entries newest first, ties by match id; it also serves every
    // lookup the index it replaces served.
    {"CREATE INDEX match_players_history ON match_players(player_id, joined_at, match_id)"},
    {"DROP INDEX match_players_player"},
    // Entries whose reward is not collected yet: those of every match still being played
    // and the prizes still to collect.
    {"CREATE INDEX match_players_uncollected ON match_players(player_id, joined_at)"
     " WHERE reward_collected = 0"},
    // The templates each player has entered (tutorials are offered until then), kept by the
    // database itself for every entry however it is made.
    {R"(CREATE TABLE player_templates (
        player_id INTEGER NOT NULL, template_id INTEGER NOT NULL,
        PRIMARY KEY (player_id, template_id)) WITHOUT ROWID)"},
    {"INSERT OR IGNORE INTO player_templates (player_id, template_id) SELECT mp.player_id,"
     " m.template_id FROM match_players mp JOIN matches m ON m.id = mp.match_id"
     " WHERE mp.is_house = 0"},
    // PostgreSQL's trigger runs a function: the same insert, the same condition.
    {R"(CREATE TRIGGER match_players_entered AFTER INSERT ON match_players WHEN NEW.is_house = 0
    BEGIN
        INSERT OR IGNORE INTO player_templates (player_id, template_id)
            SELECT NEW.player_id, template_id FROM matches WHERE id = NEW.match_id;
    END)",
     R"(CREATE FUNCTION match_players_entered() RETURNS trigger LANGUAGE plpgsql AS $$
    BEGIN
        INSERT INTO player_templates (player_id, template_id)
            SELECT NEW.player_id, template_id FROM matches WHERE id = NEW.match_id
            ON CONFLICT DO NOTHING;
        RETURN NULL;
    END $$;
    CREATE TRIGGER match_players_entered AFTER INSERT ON match_players FOR EACH ROW
        WHEN (NEW.is_house = 0) EXECUTE FUNCTION match_players_entered())"},
};

// The books: one row per movement of a balance. A database made before them opens each
// player's books with what they hold, so their balances are the sums of their rows.
constexpr Step kVersion4[] = {
    {R"(CREATE TABLE ledger (
        player_id INTEGER NOT NULL REFERENCES players(id),
        currency TEXT NOT NULL, amount_cents INTEGER NOT NULL,
        kind TEXT NOT NULL, reference TEXT, created_at INTEGER NOT NULL))"},
    {"CREATE INDEX ledger_player ON ledger(player_id, currency, kind)"},
    {"INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'soft', soft_cents, 'opening', CAST(strftime('%s', 'now') AS INTEGER)"
     " FROM players WHERE soft_cents != 0",
     "INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'soft', soft_cents, 'opening', CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"
     " FROM players WHERE soft_cents != 0"},
    {"INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'hard', hard_cents, 'opening', CAST(strftime('%s', 'now') AS INTEGER)"
     " FROM players WHERE hard_cents != 0",
     "INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'hard', hard_cents, 'opening', CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"
     " FROM players WHERE hard_cents != 0"},
    {"INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'bonus', bonus_cents, 'opening', CAST(strftime('%s', 'now') AS INTEGER)"
     " FROM players WHERE bonus_cents != 0",
     "INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
     " SELECT id, 'bonus', bonus_cents, 'opening', CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"
     " FROM players WHERE bonus_cents != 0"},
};

// Versions 1 and 2 are common SQL throughout.
template <size_t N>
std::vector<Step> Common(const std::string_view (&statements)[N]) {
    std::vector<Step> steps;
    for (std::string_view sql : statements) steps.push_back({sql});
    return steps;
}

// Server-verified scores: each save's input record and the outcome of its re-play.
constexpr std::string_view kVersion5[] = {
    // The game's id in input records ("match3", ...).
    "ALTER TABLE games ADD COLUMN record_game TEXT",
    "UPDATE games SET record_game = CASE id WHEN 1 THEN 'match3' WHEN 2 THEN 'solitaire'"
    " WHEN 3 THEN 'bubble' WHEN 4 THEN 'runner' END",
    // One row per save that carried a record or needs a check. state: 'pending' (waits for
    // the verifier), 'verified', 'under_review' (held: no prize) or 'unchecked' (kept, not
    // sampled). The claim (claimed_by, claimed_at) keeps instances off each other's jobs.
    R"(CREATE TABLE score_checks (
        match_id INTEGER NOT NULL REFERENCES matches(id),
        player_id INTEGER NOT NULL REFERENCES players(id),
        input_record TEXT, record_bytes INTEGER NOT NULL DEFAULT 0,
        state TEXT NOT NULL, claimed_score INTEGER NOT NULL, verified_score INTEGER,
        reason TEXT, digest TEXT, cpu_ms REAL, attempts INTEGER NOT NULL DEFAULT 0,
        claimed_by TEXT, claimed_at INTEGER, created_at INTEGER NOT NULL, checked_at INTEGER,
        PRIMARY KEY (match_id, player_id)))",
    "CREATE INDEX score_checks_pending ON score_checks(created_at) WHERE state = 'pending'",
    // What an operator reads first: the entries held for a review.
    "CREATE INDEX score_checks_held ON score_checks(checked_at) WHERE state = 'under_review'",
};

struct Migration {
    int version;
    std::vector<Step> steps;
};

const std::vector<Migration>& AllMigrations() {
    static const std::vector<Migration> all = {
        {1, Common(kVersion1)},
        {2, Common(kVersion2)},
        {3, {std::begin(kVersion3), std::end(kVersion3)}},
        {4, {std::begin(kVersion4), std::end(kVersion4)}},
        {5, Common(kVersion5)},
    };
    return all;
}

}  // namespace

int Migrations::LatestVersion() {
    // back() needs a non-empty list, which the entry for version 1 ensures.
    return AllMigrations().back().version;
}

int Migrations::Apply(Store& store) {
    int version = 0;
    store.Write([&](Transaction& tx) {
        tx.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        version = static_cast<int>(tx.QueryInt("SELECT MAX(version) FROM schema_version", {}, 0));
        return true;
    });
    for (const Migration& migration : AllMigrations()) {
        if (migration.version <= version) continue;
        store.Write([&](Transaction& tx) {
            // Another instance starting at the same time may have applied it meanwhile.
            if (tx.QueryInt("SELECT MAX(version) FROM schema_version", {}, 0) >=
                migration.version) {
                return false;
            }
            bool postgres = tx.SqlDialect() == Transaction::Dialect::kPostgres;
            for (const Step& step : migration.steps) {
                tx.Execute(postgres && !step.postgres.empty() ? step.postgres : step.sql);
            }
            tx.Execute("INSERT INTO schema_version (version) VALUES (?)",
                       {int64_t{migration.version}});
            return true;
        });
        version = migration.version;
    }
    return version;
}

}  // namespace Velmora::Server
