#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and is missing.
set -euo pipefail

packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libcups2-dev tmux python3 clang libclang-rt-14-dev)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(cups-daemon cups-client cups-bsd)
    packages+=(hledger ledger)  # pursly's register is read by the real accounting tools
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
