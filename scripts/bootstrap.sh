#!/usr/bin/env bash
# Installs the Debian packages that the build, the example and the tests need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  g++ clang lld cmake ninja-build make pkg-config
  gnucobol3 libcob4-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libssl-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback libpng-dev libsdl2-dev xvfb x11-xkb-utils xauth xdotool xclip
  poppler-utils libjpeg62-turbo-dev libgif-dev
  python3 openssl shared-mime-info cups-daemon cups-client
  python3-aiosmtpd lighttpd curl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "bootstrap: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The fuzz targets link the run-time libraries of the installed clang, whose
# package carries clang's major version in its name (libclang-rt-14-dev on
# Debian 12, a newer number on later releases).
clang_rt="libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
if ! dpkg-query -W -f='${Status}' "$clang_rt" 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "bootstrap: installing $clang_rt"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$clang_rt"
fi
