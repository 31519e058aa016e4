# Run as a script after a test program is linked (see zarp_add_tests):
# lists its tests and writes one CTest test per test suite into CTEST_FILE.
# A suite runs in one process, since starting a test program (Qt and the
# component libraries) costs more than most tests; gtest still names every
# failing test in the output.
#   -D TEST_EXECUTABLE=<program> -D TEST_PREFIX=<name> -D TEST_WORKING_DIR=<dir>
#   -D TEST_TIMEOUT=<seconds> -D CTEST_FILE=<file>
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# Suites are the lines that do not start with a blank: "Suite." or
# "Prefix/Suite/0.  # TypeParam = ...".
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" suite_lines "${listing}")
set(script "")
foreach(line IN LISTS suite_lines)
  if(NOT line MATCHES "^\n?([^ .]+)\\.")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(suite MATCHES "^DISABLED_")
    continue()
  endif()
  string(APPEND script
    "add_test([==[${TEST_PREFIX}.${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${TEST_PREFIX}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " TIMEOUT ${TEST_TIMEOUT} ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
