-- The books of a load run (scripts/check-books.sh runs it on SQLite or PostgreSQL).
-- Every player's coins (soft), cash (hard) and bonus cash against the sum of their rows of
-- the ledger; then the ledger against the tables it moves money for: entries' fees, collected
-- prizes, forfeited fees given back, paid purchases, withdrawals and free coins. Players whose
-- books were opened by an upgrade (an 'opening' row) are checked against the ledger only.
CREATE TEMP VIEW books AS
  SELECT player_id, currency, kind, SUM(amount_cents) AS cents FROM ledger
  GROUP BY player_id, currency, kind;
CREATE TEMP VIEW checked AS
  SELECT id FROM players p WHERE is_house = 0
    AND NOT EXISTS (SELECT 1 FROM ledger WHERE player_id = p.id AND kind = 'opening');
SELECT 'players' AS what, COUNT(*) AS n FROM players WHERE is_house = 0;
SELECT 'ledger rows' AS what, COUNT(*) AS n FROM ledger;
SELECT 'coins off the books' AS what, COUNT(*) AS n FROM players p WHERE p.soft_cents !=
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = p.id AND currency = 'soft'), 0);
SELECT 'cash off the books' AS what, COUNT(*) AS n FROM players p WHERE p.hard_cents !=
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = p.id AND currency = 'hard'), 0);
SELECT 'bonus cash off the books' AS what, COUNT(*) AS n FROM players p WHERE p.bonus_cents !=
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = p.id AND currency = 'bonus'), 0);
SELECT 'fees off the books' AS what, COUNT(*) AS n FROM checked c WHERE
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'fee'), 0) !=
  -COALESCE((SELECT SUM(fee_soft_cents + fee_hard_cents + fee_bonus_cents) FROM match_players
             WHERE player_id = c.id), 0);
SELECT 'prizes off the books' AS what, COUNT(*) AS n FROM checked c WHERE
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'prize'), 0) !=
  COALESCE((SELECT SUM(prize_soft_cents + prize_hard_cents) FROM match_players
            WHERE player_id = c.id AND reward_collected = 1), 0);
SELECT 'refunds off the books' AS what, COUNT(*) AS n FROM checked c WHERE
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'refund'), 0) !=
  COALESCE((SELECT SUM(fee_soft_cents + fee_hard_cents + fee_bonus_cents) FROM match_players mp
            JOIN matches m ON m.id = mp.match_id
            WHERE mp.player_id = c.id AND m.state = 'forfeit'), 0);
SELECT 'purchases off the books' AS what, COUNT(*) AS n FROM checked c WHERE
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'purchase'), 0) !=
  COALESCE((SELECT SUM(price_cents + bonus_cents) FROM transactions
            WHERE player_id = c.id AND state = 'paid'), 0);
SELECT 'withdrawals off the books' AS what, COUNT(*) AS n FROM checked c WHERE
  COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'withdrawal'), 0) !=
  -COALESCE((SELECT SUM(amount_cents) FROM withdrawals
             WHERE player_id = c.id AND state != 'held' AND state != 'cancelled'), 0);
SELECT 'free coins off the books' AS what, COUNT(*) AS n FROM checked c JOIN players p ON p.id = c.id
  WHERE COALESCE((SELECT SUM(cents) FROM books WHERE player_id = c.id AND kind = 'free_coins'), 0)
    != p.shop_coin_total_cents;
SELECT 'prizes paid twice' AS what, COUNT(*) AS n FROM (SELECT player_id, reference, currency
  FROM ledger WHERE kind = 'prize' GROUP BY player_id, reference, currency HAVING COUNT(*) > 1) twice;
SELECT 'over-filled matches' AS what, COUNT(*) AS n FROM matches m
  JOIN templates t ON t.id = m.template_id
  WHERE (SELECT COUNT(*) FROM match_players WHERE match_id = m.id) > t.max_places;
SELECT 'matches ranked twice' AS what, COUNT(*) AS n FROM (SELECT match_id, rank FROM match_players
  WHERE rank IS NOT NULL AND is_house = 0 GROUP BY match_id, rank HAVING COUNT(*) > 1) twice;
SELECT 'matches' AS what, COUNT(*) AS n FROM matches;
SELECT 'player saves' AS what, COUNT(*) AS n FROM match_players WHERE saved_at IS NOT NULL AND is_house = 0;
SELECT 'player joins' AS what, COUNT(*) AS n FROM match_players WHERE is_house = 0;
SELECT 'purchases paid' AS what, COUNT(*) AS n FROM transactions WHERE state = 'paid';
