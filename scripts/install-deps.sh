#!/usr/bin/env bash
# Installs every Debian package the build, the player and the tests need.
# Idempotent: packages already present are skipped without touching apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang
  # LLVM's linker, for the test programs' many large links.
  lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  uuid-dev libsqlite3-dev
  nlohmann-json3-dev
  # The LZMA SDK's C sources (/usr/include/lzma): the web stream's decoder and the data build's encoder.
  lzma-dev
  # libcurl (OpenSSL flavour): the platform's web requests.
  libcurl4-openssl-dev
  # Mono: headers (libmono-2.0-dev), the Boehm-collector runtime we embed, the class library
  # it loads at start-up, and the mcs compiler for the managed assemblies.
  libmono-2.0-dev libmonoboehm-2.0-dev libmono-corlib4.5-cil libmono-system4.0-cil mono-mcs
  # NUnit 2.6: attributes and asserts of the C# tests that orvik-managed-tests runs.
  libnunit-cil-dev
  # The window and GL surface (SDL2, EGL, OpenGL ES headers), screenshots (libpng), Mesa's drivers
  # (llvmpipe; only recommended by libegl, so named) and a virtual display for window tests.
  libsdl2-dev libegl-dev libgles-dev libpng-dev libgl1-mesa-dri xvfb xauth
  # JPEG image files (libjpeg-turbo).
  libjpeg-dev
  # The shader language's scanner and parser, generated into the build tree.
  flex bison
  # Bullet 3 (single precision): the physics kit's collision detection and rigid-body solver.
  libbullet-dev
  # The audio kit's decoders: WAV, AIFF, MPEG and Ogg Vorbis (libsndfile), tracker modules (libxmp).
  libsndfile1-dev libxmp-dev
  # ENet: the network kit's and the game service's peer sessions (reliable and sequenced
  # channels over UDP); libsodium seals the kit's messages.
  libenet-dev libsodium-dev
  # The data build bakes the built-in font from Liberation Sans (SIL OFL) with FreeType.
  fonts-liberation2 libfreetype-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
