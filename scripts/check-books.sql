-- The books of a load run (scripts/check-books.sh runs it on SQLite or PostgreSQL).
-- Every player's coins and cash against what the database says they were given and paid:
-- the starting coins, free coins, collected prizes, settled purchases, minus entry fees.
SELECT 'players' AS what, COUNT(*) AS n FROM players WHERE is_house = 0;
SELECT 'coins off the books' AS what, COUNT(*) AS n FROM players p WHERE p.is_house = 0 AND
  p.soft_cents != 10000 + p.shop_coin_total_cents
    + COALESCE((SELECT SUM(prize_soft_cents) FROM match_players
                WHERE player_id = p.id AND reward_collected = 1), 0)
    - COALESCE((SELECT SUM(fee_soft_cents) FROM match_players WHERE player_id = p.id), 0);
SELECT 'cash off the books' AS what, COUNT(*) AS n FROM players p WHERE p.is_house = 0 AND
  p.hard_cents + p.bonus_cents != COALESCE((SELECT SUM(price_cents + bonus_cents)
                                            FROM transactions
                                            WHERE player_id = p.id AND state = 'paid'), 0)
    + COALESCE((SELECT SUM(prize_hard_cents) FROM match_players
                WHERE player_id = p.id AND reward_collected = 1), 0)
    - COALESCE((SELECT SUM(fee_hard_cents + fee_bonus_cents) FROM match_players
                WHERE player_id = p.id), 0)
    - COALESCE((SELECT SUM(amount_cents) FROM withdrawals
                WHERE player_id = p.id AND state != 'held' AND state != 'cancelled'), 0);
SELECT 'over-filled matches' AS what, COUNT(*) AS n FROM matches m
  JOIN templates t ON t.id = m.template_id
  WHERE (SELECT COUNT(*) FROM match_players WHERE match_id = m.id) > t.max_places;
SELECT 'matches ranked twice' AS what, COUNT(*) AS n FROM (SELECT match_id, rank FROM match_players
  WHERE rank IS NOT NULL AND is_house = 0 GROUP BY match_id, rank HAVING COUNT(*) > 1) twice;
SELECT 'matches' AS what, COUNT(*) AS n FROM matches;
SELECT 'player saves' AS what, COUNT(*) AS n FROM match_players WHERE saved_at IS NOT NULL AND is_house = 0;
SELECT 'player joins' AS what, COUNT(*) AS n FROM match_players WHERE is_house = 0;
SELECT 'purchases paid' AS what, COUNT(*) AS n FROM transactions WHERE state = 'paid';
