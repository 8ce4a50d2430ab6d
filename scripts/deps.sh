#!/usr/bin/env bash
# Installs the Debian packages OBERTON needs when any is missing (apt-get as root, sudo otherwise).
# Quick when everything is there; fails with a clear message when something cannot be had.
# Usage: scripts/deps.sh run|test|bench
set -euo pipefail

# fonts-liberation2 answers for the window's Arial; fonts-liberation brings Liberation Sans Narrow,
# the font of the canvas texts (the 2.x package has no narrow face).
# qt6-multimedia-dev: the sound module, which plays through the desktop's audio output.
# libfftw3-dev and libsndfile1-dev: the waveforms' FFT and WAV reader.
packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev libfftw3-dev libsndfile1-dev qt6-translations-l10n libgl-dev
          libacl1-dev fonts-liberation2 fonts-liberation)
if [ "${1:-run}" = test ] || [ "${1:-run}" = bench ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick clang
             libclang-rt-14-dev)
  # The package and the desktop files: cpack's dpkg-shlibdeps, lintian, the validators of the
  # desktop entry and the AppStream metadata, the MIME database and gio to read it, man to render
  # the manual pages, and the icon theme the installed window looks its icon up in.
  packages+=(dpkg-dev lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db
             hicolor-icon-theme)
fi
if [ "${1:-run}" = bench ]; then
  # The peers the benchmarks run beside ours: numpy (its loadtxt and FFT) and the circuit simulator
  # ngspice (its harmonic analysis); {fmt}, one of the number formatters the export is measured by.
  packages+=(python3-numpy ngspice libfmt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "oberton: installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "oberton: cannot install ${missing[*]}: not root and no sudo. Install them and run again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq; then
  echo "oberton: apt-get update failed; the package lists cannot be read." >&2
  exit 1
fi
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "oberton: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
