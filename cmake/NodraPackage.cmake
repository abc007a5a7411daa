# The Debian package of the two programs, the manual, the man pages and the
# desktop entry: `scripts/package` (cpack) builds it into build/package. It
# depends on the distribution's Qt runtime packages, found by dpkg-shlibdeps
# from what the programs link, and on the font the window is drawn for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nodra-configurator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ООО «Северный контур»")
set(CPACK_PACKAGE_CONTACT "ООО «Северный контур» <info@nodra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the Нодра-1/2 fire and security alarm panel")
# Under the summary, which cpack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Reads the settings of a Нодра-1/2 panel over its serial line, shows them on
tabs, writes them back, compares them with the panel and keeps them in files;
reads and clears the panel's journal, edits its report codes, sets its clock,
finds a panel of unknown address and speed and configures its GPRS
communicator. The window speaks Russian and comes with the installer's manual
in Russian; nodra-cli does the same from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.nodra.example")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are laid out for Liberation Sans; Qt's own dialogs
# speak Russian with the translations; the help button opens the manual with
# xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
