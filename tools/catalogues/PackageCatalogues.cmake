# The message catalogues (.mo) the German and Russian data count words and
# take sentences in: only those of the Debian packages named here, each
# found in its package's own file list, so the data are the same on every
# machine that has the packages of scripts/deps.sh, whatever else it has
# installed. Every package here must be named in scripts/deps.sh.
set(vantor_catalogue_packages
  # office, accounts, payments, letters
  gnucash-common evolution-common homebank-data grisbi-common gnumeric-common
  # the tools and libraries every build machine has
  coreutils bash tar grep sed findutils diffutils xz-utils dpkg libdpkg-perl apt libapt-pkg6.0
  gettext gettext-base make m4 flex binutils-common wget git man-db procps psmisc login adduser
  libc-l10n libpam-runtime gnupg-l10n krb5-locales libglib2.0-data libgtk2.0-common
  libgdk-pixbuf2.0-common gsettings-desktop-schemas shared-mime-info xkb-data iso-codes
  libgstreamer1.0-0 libgnutls30 libidn2-0 libelf1 alsa-utils at-spi2-common
  libavahi-common-data xdg-user-dirs systemd net-tools appstream python-apt-common
)

# vantor_package_catalogues(OUT LANG): the catalogue files of LANG
# (/usr/share/locale/LANG/LC_MESSAGES/*.mo) of the packages above that are
# installed, in path order. A package's installing or upgrading reruns the
# configuration (its file list is a configure input); one not installed is
# warned of: that machine's data differ from a full one's.
function(vantor_package_catalogues out lang)
  file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/deps.sh deps_lines)
  set(named " ")
  foreach(line IN LISTS deps_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX REPLACE "[()=\t ]+" " " line "${line}")
    string(APPEND named "${line} ")
  endforeach()
  set(files)
  set(missing)
  foreach(pkg IN LISTS vantor_catalogue_packages)
    string(FIND "${named}" " ${pkg} " at)
    if(at LESS 0)
      message(FATAL_ERROR "the catalogue package ${pkg} is not named in scripts/deps.sh")
    endif()
    file(GLOB lists /var/lib/dpkg/info/${pkg}.list /var/lib/dpkg/info/${pkg}:*.list)
    if(NOT lists)
      list(APPEND missing ${pkg})
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lists})
    foreach(l IN LISTS lists)
      file(STRINGS ${l} owned REGEX "^/usr/share/locale/${lang}/LC_MESSAGES/[^/]+\\.mo$")
      foreach(f IN LISTS owned)
        if(EXISTS ${f} AND NOT IS_DIRECTORY ${f})
          list(APPEND files ${f})
        endif()
      endforeach()
    endforeach()
  endforeach()
  get_property(warned GLOBAL PROPERTY vantor_catalogues_warned_${lang})
  if(missing AND NOT warned)
    set_property(GLOBAL PROPERTY vantor_catalogues_warned_${lang} TRUE)
    string(REPLACE ";" " " missing "${missing}")
    message(WARNING "not installed (scripts/deps.sh installs them): ${missing}; the data made "
      "from the ${lang} catalogues will differ from those of a machine that has them")
  endif()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
