# The compiler's flags: the warnings of our own targets, the sanitizers, and the hardening of
# everything built here.

# Warnings for our own targets only; no fast-math anywhere (the 80-bit results are compared exactly).
add_library(oberton_warnings INTERFACE)
target_compile_options(oberton_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(OBERTON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Hardening of everything built here, as Debian builds its packages: stack protector, format
# checks, every executable a PIE (check_pie_supported makes CMake pass -pie at link), relocations
# read-only after start-up and every symbol bound at start (full RELRO). _FORTIFY_SOURCE needs the
# optimiser and does not go with the sanitizers (the fuzz build runs under ASan too); it is undefined
# first, since a compiler or CXXFLAGS may define it already and g++ warns about a redefinition.
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The linker cannot make position-independent executables: ${pie_output}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT OBERTON_SANITIZE AND NOT OBERTON_FUZZ)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro,-z,now)

# GCC 12 warns of a memcpy that may overlap "9223372036854775810 or more bytes" wherever -O3
# inlines std::string's operator+ of a literal and a temporary ("+" + text): a false warning about
# its own library (GCC bug 105329). The targets where it arises link this and get -Wno-restrict
# under GCC 12 alone; every other warning, every other target and every other compiler keep it.
add_library(oberton_gcc12_restrict INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(oberton_gcc12_restrict INTERFACE -Wno-restrict)
endif()
