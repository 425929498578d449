#!/usr/bin/env bash
# The one list of Debian packages the build, the app and the tests need, and the step that
# installs whichever are missing (apt-get update only when something is missing).
set -euo pipefail

GLINTARA_PACKAGES=(
  build-essential cmake pkg-config git
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 mesa-utils libegl-dev libegl-mesa0
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libtiff-dev libcli11-dev
  libharfbuzz-dev libicu-dev
  libwxgtk3.2-dev libgtk-3-dev libglib2.0-dev shared-mime-info
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool xclip openbox wmctrl
  appstream desktop-file-utils python3-fonttools
  fonts-dejavu-core fonts-comic-neue hershey-fonts-data fonts-noto-core fonts-noto-cjk
  libpolyclipping-dev python3-fonttools
  libwebp-dev libgif-dev libimagequant-dev libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libx264-dev
  ffmpeg webp
  fonts-liberation2 fonts-inter-variable fonts-sil-gentiumplus fonts-urw-base35 fonts-lmodern
  fonts-ebgaramond fonts-junicode fonts-symbola
  libftgl-dev
  libtinygltf-dev nlohmann-json3-dev lib3mf-dev libcgal-dev admesh blender openscad
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev
  python3 python3-pil imagemagick
  locales
)

missing=()
for p in "${GLINTARA_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  # Another install running at the same time (a second build, the desktop's updater) holds
  # the package lock: wait for it instead of failing.
  lock=(-o DPkg::Lock::Timeout=900)
  $SUDO apt-get "${lock[@]}" update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${lock[@]}" install -y "${missing[@]}"
fi

# The tests read and write numbers in a comma-decimal locale too; generate it when missing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
