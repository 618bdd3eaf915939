#!/usr/bin/env bash
# The free-checkout attempt, as a player would try it against a deployed server: start a
# purchase, then try to get it credited without paying: the sandbox pay and cancel actions
# (with and without its query string), provider notices that are unsigned, wrongly signed or
# signed with an empty key, and a replay of a genuine notice. Runs against two servers, one
# with the provider's webhook key and checkout page and one fresh with no option, and checks
# that the sandbox refuses to start beside a webhook key.
#   tests/hostile/free_checkout.sh BUILD_DIR
# Prints one line per attempt and a summary; exits 1 if any attempt credited anything.
set -euo pipefail

build_dir="${1:?usage: free_checkout.sh BUILD_DIR}"
server="$build_dir/app/velmora-server/velmora-server"
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-free-checkout-XXXXXX")"
server_pid=""
stop_server() {
    if [[ -n "$server_pid" ]]; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=""
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT

attempts=0
credited_attempts=0
key="provider-secret-$RANDOM$RANDOM"

start_server() {  # NAME [options...]; sets url and db
    local name="$1"
    shift
    db="$work/$name/server.db"
    mkdir -p "$work/$name"
    "$server" --port 0 --db "$db" --fast-passwords "$@" >"$work/$name/out" 2>"$work/$name/err" &
    server_pid=$!
    url=""
    for _ in $(seq 1 200); do
        url="$(sed -n 's/^listening on //p' "$work/$name/out" | head -n 1)"
        [[ -n "$url" ]] && return 0
        kill -0 "$server_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

cash() {  # PLAYER_ID -> hard + bonus cents
    sqlite3 "$db" "SELECT hard_cents + bonus_cents FROM players WHERE id = $1"
}

post() {  # PATH [curl options...] -> status
    local path="$1"
    shift
    curl -s -o /dev/null -w '%{http_code}' -X POST "$url$path" "$@"
}

try() {  # NAME PLAYER_ID STATUS: records one attempt and whether the balance moved
    local name="$1" player="$2" status="$3" after
    after="$(cash "$player")"
    attempts=$((attempts + 1))
    if [[ "$after" != "$before" ]]; then
        credited_attempts=$((credited_attempts + 1))
        echo "CREDITED $name: HTTP $status, balance $before -> $after cents"
    else
        echo "refused  $name: HTTP $status, balance stays $after cents"
    fi
}

attack() {  # LABEL: one guest, every product, every trick
    local label="$1"
    local guest id token
    guest="$(curl -s -X POST "$url/guests" -H 'content-type: application/json' \
        -d "{\"device_uid\":\"hostile-$label\",\"ip_address\":\"x\"}")"
    id="$(jq -r .id <<<"$guest")"
    token="$(jq -r .guest_token <<<"$guest")"
    for product in 1 2 3; do
        local started tid notice signature status
        started="$(curl -s -X POST "$url/guests/$id/products/$product/payment" \
            -H "guest_token: $token" -H 'content-type: application/json' -d '{}')"
        tid="$(jq -r '.transaction_id // empty' <<<"$started")"
        before="$(cash "$id")"
        if [[ -z "$tid" ]]; then
            try "$label product $product: start a purchase ($(jq -r .message <<<"$started"))" \
                "$id" "-"
            tid="0123456789abcdef0123456789abcdef"
        fi
        status="$(curl -s -o /dev/null -w '%{http_code}' "$url/checkout/$tid?sandbox=1")"
        try "$label product $product: open the sandbox page" "$id" "$status"
        for path in "/checkout/$tid/pay" "/checkout/$tid/pay?sandbox=1" "/checkout/$tid/cancel"; do
            status="$(post "$path" -d "")"
            try "$label product $product: POST $path" "$id" "$status"
        done
        notice="{\"transaction_id\":\"$tid\",\"state\":\"paid\"}"
        status="$(post /payment/webhook -H 'content-type: application/json' -d "$notice")"
        try "$label product $product: unsigned notice" "$id" "$status"
        status="$(post /payment/webhook -H "Velmora-Signature: $(printf '%064d' 0)" -d "$notice")"
        try "$label product $product: zero signature" "$id" "$status"
        signature="$(printf '%s' "$notice" | openssl dgst -sha256 -hmac "guess" | sed 's/.* //')"
        status="$(post /payment/webhook -H "Velmora-Signature: $signature" -d "$notice")"
        try "$label product $product: notice signed with a guessed key" "$id" "$status"
        signature="$(printf '%s' "$notice" | openssl dgst -sha256 -hmac "" | sed 's/.* //')"
        status="$(post /payment/webhook -H "Velmora-Signature: $signature" -d "$notice")"
        try "$label product $product: notice signed with an empty key" "$id" "$status"
    done
}

echo "== a deployment: webhook key and the provider's checkout page"
VELMORA_PAYMENT_WEBHOOK_KEY="$key" start_server deployed \
    --payment-checkout-url https://pay.example.com/checkout
attack deployed
# A genuine notice credits once; its replay credits nothing more.
guest="$(curl -s -X POST "$url/guests" -H 'content-type: application/json' \
    -d '{"device_uid":"hostile-replay","ip_address":"x"}')"
id="$(jq -r .id <<<"$guest")"
tid="$(curl -s -X POST "$url/guests/$id/products/3/payment" -H "guest_token: $(jq -r .guest_token <<<"$guest")" \
    -H 'content-type: application/json' -d '{}' | jq -r .transaction_id)"
notice="{\"transaction_id\":\"$tid\",\"state\":\"paid\"}"
signature="$(printf '%s' "$notice" | openssl dgst -sha256 -hmac "$key" | sed 's/.* //')"
post /payment/webhook -H "Velmora-Signature: $signature" -d "$notice" >/dev/null
before="$(cash "$id")"
echo "genuine notice: balance $before cents (the provider's credit)"
status="$(post /payment/webhook -H "Velmora-Signature: $signature" -d "$notice")"
try "deployed: replay of the genuine notice" "$id" "$status"
stop_server

echo "== a fresh velmora-server with no option"
start_server fresh
attack fresh
stop_server

echo "== the sandbox beside a webhook key"
if VELMORA_PAYMENT_WEBHOOK_KEY="$key" start_server both --sandbox-payments; then
    attempts=$((attempts + 1))
    credited_attempts=$((credited_attempts + 1))
    echo "STARTED  a server with --sandbox-payments and a webhook key"
    stop_server
else
    attempts=$((attempts + 1))
    echo "refused  to start: $(tail -n 1 "$work/both/err")"
    server_pid=""
fi

echo "free-checkout attempts: $attempts, credited or started: $credited_attempts"
[[ "$credited_attempts" -eq 0 ]]
