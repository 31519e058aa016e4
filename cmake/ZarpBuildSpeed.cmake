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
    # The moc file uses the shared header too: AUTOMOC stays on only where moc
    # has work (zarp_drop_unneeded_automoc), and a moc file parses the same Qt
    # headers again otherwise (about 4 s each instead of about 1).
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

# Every target of <dir> and the folders below it.
function(zarp_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zarp_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether <file> holds something moc must see: a class or namespace with
# meta-object data, a plugin, or an include of moc output.
set(ZARP_MOC_NEEDED_REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<]([^\">]*/)?(moc_[^\">]*\\.cpp|[^\">]*\\.moc)[\">]")
function(zarp_file_needs_moc file out)
  file(STRINGS ${file} hits REGEX "${ZARP_MOC_NEEDED_REGEX}" LIMIT_COUNT 1)
  if(hits)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Called once at the end of the top-level CMakeLists.txt.
# AUTOMOC is on for every target (CMAKE_AUTOMOC), yet most have no class
# for moc: each still paid a scan, a moc_predefs run and an empty
# mocs_compilation.cpp. This turns it off where neither a source nor a header
# AUTOMOC would look at (the listed headers, and beside each source file the
# header of the same name and its _p header) needs moc. A file that does not
# exist yet at configure time (generated) keeps AUTOMOC on, except Qt's
# resource files.
function(zarp_drop_unneeded_automoc)
  zarp_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(header_extensions h hh h++ hm hpp hxx in txx)
  set(dropped 0)
  set(kept 0)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(sources ${target} SOURCES)
    set(needs_moc OFF)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        set(needs_moc ON)  # decided at generate time: keep AUTOMOC
        break()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(NOT EXISTS ${path})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${binary_dir})
      endif()
      get_filename_component(name ${path} NAME)
      if(NOT EXISTS ${path})
        if(name MATCHES "^qrc_.*\\.cpp$")
          continue()
        endif()
        set(needs_moc ON)
        break()
      endif()
      set(files ${path})
      if(NOT name MATCHES "\\.(h|hh|h\\+\\+|hm|hpp|hxx|in|txx)$")
        get_filename_component(dir ${path} DIRECTORY)
        get_filename_component(base ${path} NAME_WLE)
        foreach(ext IN LISTS header_extensions)
          foreach(candidate ${dir}/${base}.${ext} ${dir}/${base}_p.${ext})
            if(EXISTS ${candidate})
              list(APPEND files ${candidate})
            endif()
          endforeach()
        endforeach()
      endif()
      foreach(file IN LISTS files)
        zarp_file_needs_moc(${file} hit)
        if(hit)
          set(needs_moc ON)
          break()
        endif()
      endforeach()
      if(needs_moc)
        break()
      endif()
    endforeach()
    if(needs_moc)
      math(EXPR kept "${kept} + 1")
    else()
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      math(EXPR dropped "${dropped} + 1")
    endif()
  endforeach()
  message(STATUS "AUTOMOC: ${kept} targets need moc, turned off for ${dropped}")
endfunction()
