#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need
# (strace lets a test kill a packer at the moment it renames its file;
# dpkg-dev, file and lintian build and check the Debian package).
# As root it uses apt-get; otherwise it names what is missing.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in cmake ninja-build g++ make libncurses-dev libgtest-dev libbenchmark-dev \
           clang clang-format libclang-rt-dev libsqlite3-dev sqlite3 zlib1g-dev zip unzip arj arc lhasa tmux man-db \
           groff-base strace dpkg-dev file lintian; do
  have_pkg "$pkg" || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
else
  echo "Missing Debian packages: ${need[*]}" >&2
  echo "Install them with: sudo apt-get install ${need[*]}" >&2
  exit 1
fi
