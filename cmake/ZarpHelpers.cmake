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
# named by DIRS) into one gtest
# executable registered with CTest; widget tests run on the offscreen platform.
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
  if(NOT ZARP_TESTS_DEBUG_INFO)
    target_compile_options(${name} PRIVATE -g0)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/ZarpStringTable.cmake)

# zarp_component_library(<target>)
# A component library exports its entry points only (cmake/ComponentExports.map);
# its code is compiled with hidden visibility. The classes live in static
# engine libraries, which the tests link directly.
function(zarp_component_library target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/ComponentExports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/ComponentExports.map)
endfunction()
