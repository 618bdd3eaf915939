#!/usr/bin/env bash
# Checks the books after a load run: scripts/check-books.sh DB (a SQLite file or a
# postgresql:// address; its password from PGPASSWORD). Prints each count; exits 1 when a
# player's balance is not the sum of their ledger, the ledger disagrees with what it pays
# for, a prize was paid twice, or a match is over-filled or ranked twice.
set -euo pipefail
db="${1:?database}"
sql="$(dirname "${BASH_SOURCE[0]}")/check-books.sql"
case "$db" in
  postgres://* | postgresql://*) out="$(psql -X -q -A -t -F ' ' "$db" -f "$sql")" ;;
  *) out="$(sqlite3 -separator ' ' "$db" <"$sql")" ;;
esac
echo "$out"
bad="$(echo "$out" | awk '/off the books|paid twice|over-filled|ranked twice/ { s += $NF } END { print s + 0 }')"
[ "$bad" -eq 0 ]
