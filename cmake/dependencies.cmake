# Every library OBERTON builds on, found once, here, and used everywhere by its target name:
#   ACL::acl                      libacl: a file a save replaces keeps its ACL (the core)
#   Qt6::Widgets, Qt6::Test       the window side and its tests
#   Qt6::PrintSupport             printing the window
#   GTest::gtest, GTest::gtest_main   the tests
#   Quadmath::quadmath            GCC's __float128: the 113-bit references of the tests, the fuzz
#                                 targets and the benchmarks
#   benchmark::benchmark          the benchmarks
#   FFTW3::fftw3, FFTW3::fftw3l   FFTW: the uniform samples of a waveform (double); beside the
#                                 harmonic table in bench/ (double and long double)
#   SndFile::sndfile              libsndfile: the WAV reader of the waveforms
# The fuzz build (OBERTON_FUZZ) builds the core and its fuzz targets alone, without Qt. The
# Find*.cmake modules beside this file make the targets of the libraries without a CMake package.
find_package(ACL REQUIRED)
find_package(FFTW3 REQUIRED)
find_package(SndFile REQUIRED)
if(OBERTON_FUZZ OR OBERTON_BUILD_TESTS OR OBERTON_BUILD_BENCHMARKS)
  find_package(Quadmath REQUIRED)
endif()
if(NOT OBERTON_FUZZ)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test PrintSupport Multimedia)
  if(OBERTON_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(OBERTON_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
