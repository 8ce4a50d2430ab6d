# libquadmath, GCC's __float128 arithmetic with the header quadmath.h: Quadmath::quadmath.
#
# Library and header sit among GCC's own files, which GCC searches by itself; they are asked of
# GCC (the C++ compiler when it is GCC, else the gcc on the path). Another compiler (clang in the
# fuzz build) is given the header's folder last (-idirafter), so that none of its own headers is
# shadowed by GCC's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(quadmath_gcc "${CMAKE_CXX_COMPILER}")
else()
  find_program(QUADMATH_GCC gcc)
  mark_as_advanced(QUADMATH_GCC)
  set(quadmath_gcc "${QUADMATH_GCC}")
endif()
set(quadmath_include_hint "")
set(quadmath_library_hint "")
if(quadmath_gcc)
  execute_process(COMMAND "${quadmath_gcc}" -print-file-name=include OUTPUT_VARIABLE quadmath_include_hint
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # GCC answers with the bare name when it has no such file.
  execute_process(COMMAND "${quadmath_gcc}" -print-file-name=libquadmath.so OUTPUT_VARIABLE quadmath_library
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  get_filename_component(quadmath_library_hint "${quadmath_library}" DIRECTORY)
endif()
find_path(QUADMATH_INCLUDE_DIR quadmath.h HINTS "${quadmath_include_hint}")
find_library(QUADMATH_LIBRARY NAMES quadmath libquadmath.so.0 HINTS "${quadmath_library_hint}")
mark_as_advanced(QUADMATH_INCLUDE_DIR QUADMATH_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Quadmath REQUIRED_VARS QUADMATH_LIBRARY QUADMATH_INCLUDE_DIR)

if(Quadmath_FOUND AND NOT TARGET Quadmath::quadmath)
  add_library(Quadmath::quadmath UNKNOWN IMPORTED)
  set_target_properties(Quadmath::quadmath PROPERTIES IMPORTED_LOCATION "${QUADMATH_LIBRARY}")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_target_properties(Quadmath::quadmath PROPERTIES
                          INTERFACE_COMPILE_OPTIONS "SHELL:-idirafter \"${QUADMATH_INCLUDE_DIR}\"")
  endif()
endif()
