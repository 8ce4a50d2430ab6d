# FFTW 3 in double and in long double precision (Debian: libfftw3-dev), one header for both:
#   FFTW3::fftw3   libfftw3, the fftw_* functions of double
#   FFTW3::fftw3l  libfftw3l, the fftwl_* functions of long double
find_path(FFTW3_INCLUDE_DIR fftw3.h)
find_library(FFTW3_LIBRARY fftw3)
find_library(FFTW3L_LIBRARY fftw3l)
mark_as_advanced(FFTW3_INCLUDE_DIR FFTW3_LIBRARY FFTW3L_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FFTW3 REQUIRED_VARS FFTW3_LIBRARY FFTW3L_LIBRARY FFTW3_INCLUDE_DIR)

if(FFTW3_FOUND AND NOT TARGET FFTW3::fftw3)
  add_library(FFTW3::fftw3 UNKNOWN IMPORTED)
  set_target_properties(FFTW3::fftw3 PROPERTIES IMPORTED_LOCATION "${FFTW3_LIBRARY}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${FFTW3_INCLUDE_DIR}")
  add_library(FFTW3::fftw3l UNKNOWN IMPORTED)
  set_target_properties(FFTW3::fftw3l PROPERTIES IMPORTED_LOCATION "${FFTW3L_LIBRARY}"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${FFTW3_INCLUDE_DIR}")
endif()
