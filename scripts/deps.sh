#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need,
# when any is missing. Sourced by ./run and ./test.
vantor_packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 libsodium-dev libxlsxwriter-dev zlib1g-dev
  flex libfl-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation poppler-utils xvfb xauth xdotool python3-openpyxl
  libespeak-ng-dev espeak-ng-data
  festvox-kallpc16k festvox-kdlpc16k festvox-italp16k festvox-itapc16k
  festvox-ru hunspell-ru fortunes-ru gnucash-common evolution-common homebank-data
  festival festlex-cmu pocketsphinx pocketsphinx-en-us espeak-ng wordnet-base flite
  link-grammar link-grammar-dictionaries-en
  wngerman wfrench wbrazilian witalian hunspell-fr-classical
  clang libfuzzer-14-dev ccache
  # whose German and Russian message catalogues the data count words in
  # (tools/catalogues/PackageCatalogues.cmake)
  grisbi-common gnumeric-common
  coreutils bash tar grep sed findutils diffutils xz-utils dpkg libdpkg-perl apt libapt-pkg6.0
  gettext gettext-base make m4 binutils-common wget git man-db procps psmisc login adduser
  libc-l10n libpam-runtime gnupg-l10n krb5-locales libglib2.0-data libgtk2.0-common
  libgdk-pixbuf2.0-common gsettings-desktop-schemas shared-mime-info xkb-data iso-codes
  libgstreamer1.0-0 libgnutls30 libidn2-0 libelf1 alsa-utils at-spi2-common
  libavahi-common-data xdg-user-dirs systemd net-tools appstream python-apt-common
)

vantor_install_deps() {
  local missing=()
  local p
  for p in "${vantor_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Run as root, or install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
