# Warnings for our own code only, through one interface target.
add_library(zarp_warnings INTERFACE)
target_compile_options(zarp_warnings INTERFACE -Wall -Wextra)
if(ZARP_SANITIZE)
  # Undefined behaviour stops the program, so a finding fails its test.
  target_compile_options(zarp_warnings INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(zarp_warnings INTERFACE -fsanitize=address,undefined)
endif()

# zarp_add_tests(<name> LIBS <libs...> [DIRS <test folders>] [SOURCES <extra files>])
# Turns the tests/ folder beside the calling CMakeLists.txt (or the folders
# named by DIRS) into one gtest executable registered with CTest, one CTest
# test per test suite; widget tests run on the offscreen platform.
set(ZARP_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# A suite's time limit: every test of the suite runs in its one process.
set(ZARP_SUITE_TIMEOUT 1500)
function(zarp_add_tests name)
  if(NOT ZARP_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;DIRS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS tests)
  endif()
  set(test_sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND test_sources ${found})
  endforeach()
  add_executable(${name} ${test_sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zarp_testsupport GTest::gtest zarp_warnings)
  zarp_build_speed(${name} TEST)
  zarp_test_code(${name})
  # One CTest test per test suite, found after each link (cmake/ZarpTestSuites.cmake).
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D TEST_PREFIX=${name}
      -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D TEST_TIMEOUT=${ZARP_SUITE_TIMEOUT}
      -D CTEST_FILE=${ctest_file} -P ${ZARP_CMAKE_DIR}/ZarpTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
    "else()\n  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/ZarpStringTable.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZarpLinkClosure.cmake)

# zarp_component_library(<target>)
# A component library exports its entry points only (cmake/ComponentExports.map);
# its code is compiled with hidden visibility. The classes live in static
# engine libraries, which the tests link directly.
function(zarp_component_library target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/ComponentExports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/ComponentExports.map)
endfunction()

# zarp_tryout(<target>): a program that shows one window for trying it out;
# built by default, left out of the build with ZARP_BUILD_TRYOUTS=OFF.
function(zarp_tryout target)
  if(NOT ZARP_BUILD_TRYOUTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
