#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need;
# does nothing when all are there. --test adds what the tests need, --bench
# the peers of the benchmarks.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins
  libjpeg-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
  pulseaudio pulseaudio-utils libpulse-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils xdg-utils
)
for option in "$@"; do
  case "$option" in
    # locales-all: tests check that numbers ignore a German locale; xvfb and
    # xdotool: tests press keys on an X server of their own; sox, its MP3
    # format and ffmpeg make the media files of the playback tests.
    --test) packages+=(xvfb xdotool x11-apps imagemagick sox libsox-fmt-mp3 ffmpeg locales-all) ;;
    # The formula benchmark's peers.
    --bench) packages+=(libfparser-dev libmuparser-dev) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
