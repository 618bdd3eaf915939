#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: runs apt-get update once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev fonts-dejavu-core fonts-dejavu-extra
  librsvg2-dev  # our SVG art, drawn at load (content/art/)
  libbox2d-dev libbullet-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libsqlite3-dev sqlite3 libsodium-dev libssl-dev
  libpqxx-dev postgresql  # the PostgreSQL store and its tests
  nginx-light             # scripts/cluster.sh
  xvfb xauth
  clang-format  # scripts/check-format.sh
  libsecret-1-dev
  libgeoclue-2-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

echo "installing: ${missing[*]}" >&2
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
