# Shared precompiled headers and unity builds (see ZARP_UNITY_BUILD and
# ZARP_PRECOMPILED_HEADERS in the top-level CMakeLists.txt).
#
# One precompiled header serves every library (compiled position-independent)
# and one every test program (position-independent executables): a compiler
# refuses a header precompiled with the other setting. Visibility, debug
# information and definitions may differ between the users of one header
# with gcc; clang wants the same visibility, so there each target has its own.

set(ZARP_PCH_CORE
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
  <QObject> <QSet> <QString> <QStringList> <QStringView> <QUuid> <QVariant>
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
  <utility> <vector>)
set(ZARP_PCH_TEST ${ZARP_PCH_CORE} <QApplication> <QImage> <QTemporaryDir> <gtest/gtest.h>)

# zarp_test_code(<target>): the options of test code (test programs, fuzz
# replays and their precompiled header, which must match them).
function(zarp_test_code target)
  if(NOT ZARP_TESTS_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  if(NOT ZARP_TESTS_OPTIMIZED)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

if(ZARP_PRECOMPILED_HEADERS)
  add_library(zarp_pch_lib OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/pch.cpp)
  target_link_libraries(zarp_pch_lib PRIVATE Qt6::Core zarp_warnings)
  target_precompile_headers(zarp_pch_lib PRIVATE ${ZARP_PCH_CORE})
  if(ZARP_BUILD_TESTS)
    add_executable(zarp_pch_test ${CMAKE_CURRENT_LIST_DIR}/pch/pch_main.cpp)
    target_link_libraries(zarp_pch_test PRIVATE Qt6::Widgets GTest::gtest zarp_warnings)
    target_precompile_headers(zarp_pch_test PRIVATE ${ZARP_PCH_TEST})
    zarp_test_code(zarp_pch_test)
  endif()
endif()

# zarp_build_speed(<target> [TEST] [NO_UNITY])
# Unity build and the shared precompiled header for one of our targets.
# NO_UNITY for targets whose files each define the same helper names; where
# only a few files clash, exclude those (SKIP_UNITY_BUILD_INCLUSION).
function(zarp_build_speed target)
  cmake_parse_arguments(ARG "TEST;NO_UNITY" "" "" ${ARGN})
  if(ZARP_UNITY_BUILD AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    # A test fixture in an anonymous namespace is fine in a batch too.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(ZARP_PRECOMPILED_HEADERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # clang refuses a shared header built with another visibility: each
      # target precompiles its own.
      if(ARG_TEST)
        target_precompile_headers(${target} PRIVATE ${ZARP_PCH_TEST})
      else()
        target_precompile_headers(${target} PRIVATE ${ZARP_PCH_CORE})
      endif()
    elseif(ARG_TEST)
      target_precompile_headers(${target} REUSE_FROM zarp_pch_test)
    else()
      target_precompile_headers(${target} REUSE_FROM zarp_pch_lib)
    endif()
  endif()
endfunction()
