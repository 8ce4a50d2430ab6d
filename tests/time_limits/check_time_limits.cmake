# Fails, naming each one, when a test of a build folder has no time limit of its own (a TIMEOUT
# property above 0): such a test that hangs would run on to CTest's default of 1500 s.
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P check_time_limits.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CTEST}" --show-only=json-v1
                WORKING_DIRECTORY "${BUILD_DIR}"
                OUTPUT_VARIABLE json
                ERROR_VARIABLE error
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only=json-v1 in ${BUILD_DIR} failed (${result}): ${error}")
endif()

string(JSON count LENGTH "${json}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "no test in ${BUILD_DIR}")
endif()
math(EXPR last "${count} - 1")
set(without_limit "")
foreach(i RANGE ${last})
  # Each test's own object, so that the rest reads a small text instead of the whole list.
  string(JSON test GET "${json}" tests ${i})
  string(JSON name GET "${test}" name)
  set(limit 0)
  string(JSON properties ERROR_VARIABLE no_properties GET "${test}" properties)
  if(NOT no_properties)
    string(JSON property_count LENGTH "${properties}")
    if(property_count GREATER 0)
      math(EXPR last_property "${property_count} - 1")
      foreach(p RANGE ${last_property})
        string(JSON property_name GET "${properties}" ${p} name)
        if(property_name STREQUAL "TIMEOUT")
          string(JSON limit GET "${properties}" ${p} value)
        endif()
      endforeach()
    endif()
  endif()
  # A discovered test program that is not built stands in for its tests as <target>_NOT_BUILT and
  # fails on its own; its tests are checked once it is built.
  if(NOT limit GREATER 0 AND NOT name MATCHES "_NOT_BUILT$")
    list(APPEND without_limit "${name}")
  endif()
endforeach()

if(without_limit)
  list(LENGTH without_limit missing)
  list(JOIN without_limit "\n  " names)
  message(FATAL_ERROR "${missing} of ${count} tests have no TIMEOUT:\n  ${names}")
endif()
message(STATUS "all ${count} tests have a TIMEOUT")
