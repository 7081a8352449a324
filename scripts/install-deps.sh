#!/usr/bin/env bash
# Installs every Debian package the build, the program, the tests and the
# benchmarks need. Idempotent: does nothing when all are present, and runs
# apt-get update only when something must be installed.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build clang libclang-rt-14-dev pkg-config ccache
  qt6-base-dev libgl-dev zlib1g-dev libgif-dev libcurl4-openssl-dev
  # the Flash writer's pictures (zlib streams, faster than zlib's own)
  libdeflate-dev
  # the video writer (H.264 and VP9 encoders come with Debian's libavcodec)
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  unrtf poppler-utils imagemagick
  # mail tests: a real SMTP server on 127.0.0.1 (run with Debian's python3)
  # and a self-signed certificate for its STARTTLS
  python3 python3-aiosmtpd openssl
  # the Flash page played by the Ruffle emulator (npm, below) in a real
  # browser
  chromium nodejs
  # videos are checked with ffprobe and played in a headless browser, their page with tidy
  ffmpeg tidy
  # desktop integration: validators for the installed files, the MIME
  # database, icon rendering, the man page and the Debian package
  desktop-file-utils appstream shared-mime-info librsvg2-bin help2man dpkg-dev bash-completion libglib2.0-bin
  # runtime: metric-compatible faces for "Arial" and "Times New Roman",
  # the platform plugins, a virtual display for screenshots
  fonts-liberation fontconfig qt6-qpa-plugins xvfb xauth xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm comes with some Node.js builds and is a package of its own in Debian's.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends npm
fi

# Browser-side packages of the end-to-end tests, from the lock file.
E2E="$(cd "$(dirname "$0")/.." && pwd)/tests/e2e"
if [ ! -f "$E2E/node_modules/@ruffle-rs/ruffle/ruffle.js" ] || [ "$E2E/package-lock.json" -nt "$E2E/node_modules" ]; then
  (cd "$E2E" && npm ci --no-audit --no-fund --loglevel=error)
fi
