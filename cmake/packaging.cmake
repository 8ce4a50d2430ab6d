# The Debian package: cpack -G DEB in the build folder makes oberton_<version>_<arch>.deb with
# /usr/bin/oberton and oberton-script and everything of data/. The library dependencies come from
# dpkg-shlibdeps; the fonts and Qt's German texts the window needs are named here. Included last,
# after every install rule.
set(CPACK_PACKAGE_NAME oberton)
set(CPACK_PACKAGE_VENDOR "OBERTON developers")
set(CPACK_PACKAGE_CONTACT "${OBERTON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fourier series of a periodic signal, exact, with charts")
# The long description; CPack indents each line under the summary, "." is an empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "OBERTON computes the Fourier series of a periodic signal described by
up to 12 points joined by straight lines, two points at one time making a
jump. One of nine symmetries may be forced; then only the first half or
quarter of the period is entered. The coefficients a0 ... a20 and b1 ... b20
are computed in closed form at 80-bit precision and shown in the real or the
complex form as lists and bar charts. The window speaks German.
.
oberton-script plays scripts against the same window without a display and
reports its state as JSON, for tests and automation.
.
oberton-analyze computes the exact Fourier series of a measured or
simulated waveform from a file (a circuit simulator's PWL source or point
list, an oscilloscope's or a spreadsheet's CSV, a WAV recording) over one
period, to any harmonic up to 1000000; the window shows the same beside
the calculator.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OBERTON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# fonts-liberation2 answers for Arial, fonts-liberation brings the narrow face of the canvas texts,
# qt6-translations-l10n Qt's own texts in German; hicolor-icon-theme holds the icon theme the icon
# goes into.
# libqt6multimedia6 (which holds Qt's media backends on Debian 12 and plays through PulseAudio or
# PipeWire's PulseAudio server) comes from dpkg-shlibdeps through the sound module.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-liberation, qt6-translations-l10n, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
