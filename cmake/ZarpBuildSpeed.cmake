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
# Libraries with widgets also get the widget headers most of their files and
# their moc output include (every file of such a target parses them anyway).
set(ZARP_PCH_WIDGETS ${ZARP_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage>
  <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QRegularExpression> <QTimer> <QVBoxLayout> <QWidget>)
set(ZARP_PCH_TEST ${ZARP_PCH_WIDGETS} <QProcess> <QTemporaryDir> <gtest/gtest.h>)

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
  add_library(zarp_pch_lib_widgets OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/pch.cpp)
  target_link_libraries(zarp_pch_lib_widgets PRIVATE Qt6::Widgets zarp_warnings)
  target_precompile_headers(zarp_pch_lib_widgets PRIVATE ${ZARP_PCH_WIDGETS})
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
set(ZARP_UNITY_BATCH_LIBRARIES 16 CACHE STRING "Sources per unity batch in the libraries")
function(zarp_build_speed target)
  cmake_parse_arguments(ARG "TEST;NO_UNITY" "" "" ${ARGN})
  if(ZARP_UNITY_BUILD AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    if(NOT ARG_TEST)
      # Larger batches parse the Qt headers and instantiate the shared
      # templates fewer times; test files keep 8 (their helper names clash).
      set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ZARP_UNITY_BATCH_LIBRARIES})
    endif()
    # A test fixture in an anonymous namespace is fine in a batch too.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(ZARP_PRECOMPILED_HEADERS)
    # Most targets have no Q_OBJECT class, so their moc file is empty; loading
    # the precompiled header (130-160 MB) would be all the work of it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # A shared header that a target's flags make unusable would silently
    # be parsed again in every file of it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Werror=invalid-pch>)
    if(ARG_TEST)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_precompile_headers(${target} REUSE_FROM zarp_pch_test)
      else()
        # clang refuses a shared header built with another visibility: each
        # target precompiles its own.
        target_precompile_headers(${target} PRIVATE ${ZARP_PCH_TEST})
      endif()
    else()
      # Which header a library gets depends on whether it links the widgets,
      # known only once every target exists (zarp_assign_library_headers).
      set_property(GLOBAL APPEND PROPERTY ZARP_PCH_LIBRARIES ${target})
    endif()
  endif()
endfunction()

# Whether <target> links Qt's widgets, directly or through our libraries.
function(zarp_links_widgets target out)
  zarp_link_path(${target} path Qt6::Widgets)
  if(path)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Called once at the end of the top-level CMakeLists.txt.
function(zarp_assign_library_headers)
  get_property(libraries GLOBAL PROPERTY ZARP_PCH_LIBRARIES)
  foreach(target IN LISTS libraries)
    zarp_links_widgets(${target} widgets)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      if(widgets)
        target_precompile_headers(${target} REUSE_FROM zarp_pch_lib_widgets)
      else()
        target_precompile_headers(${target} REUSE_FROM zarp_pch_lib)
      endif()
    elseif(widgets)
      target_precompile_headers(${target} PRIVATE ${ZARP_PCH_WIDGETS})
    else()
      target_precompile_headers(${target} PRIVATE ${ZARP_PCH_CORE})
    endif()
  endforeach()
endfunction()
