# Installed places (cmake --install, and the Debian package of packaging.cmake): the documentation
# under the package's name, not the project's (GNUInstallDirs' default, which an older cache may
# hold); no run path in the installed programs, whose libraries are all in the system's folders.
# Included before qt_standard_project_setup(), which brings in GNUInstallDirs.
if(NOT CMAKE_INSTALL_DOCDIR OR CMAKE_INSTALL_DOCDIR STREQUAL "share/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR share/doc/oberton CACHE PATH "Documentation (README, copyright, changelog)" FORCE)
endif()
set(CMAKE_SKIP_INSTALL_RPATH ON)
include(GNUInstallDirs)
