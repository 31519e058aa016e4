# zarp_add_string_table(<target> <library>)
# Links the string table resources/strings/<library>/<lcid>.txt into
# <target> as Qt resources under ":/zarp/strings/<library>" and registers that
# folder as the target's own string table (platform/text/StringTable.h), so
# that its text lookup reads this library's table. The resources and the
# registration are compiled once per library (`zarp_strings_<library>`) and
# linked into every target that uses the table.
function(zarp_add_string_table target library)
  if(NOT TARGET ${target})
    return()
  endif()
  set(strings zarp_strings_${library})
  if(NOT TARGET ${strings})
    set(dir ${CMAKE_SOURCE_DIR}/resources/strings/${library})
    file(GLOB tables CONFIGURE_DEPENDS ${dir}/*.txt)
    set(out ${CMAKE_BINARY_DIR}/strings/${library})
    set(files "")
    foreach(table IN LISTS tables)
      get_filename_component(name ${table} NAME)
      string(APPEND files "    <file alias=\"${name}\">${table}</file>\n")
    endforeach()
    file(CONFIGURE OUTPUT ${out}/${strings}.qrc CONTENT
"<RCC>\n  <qresource prefix=\"/zarp/strings/${library}\">\n${files}  </qresource>\n</RCC>\n" @ONLY)
    file(CONFIGURE OUTPUT ${out}/${strings}.cpp CONTENT
"#include \"platform/text/StringTable.h\"
namespace {
const zarp::platform::StringTableRegistration registration(\"${library}\", \":/zarp/strings/${library}\");
}
" @ONLY)
    qt_add_resources(resource_sources ${out}/${strings}.qrc)
    add_library(${strings} OBJECT ${out}/${strings}.cpp ${resource_sources})
    target_link_libraries(${strings} PRIVATE platform)
    set_target_properties(${strings} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
      AUTOMOC OFF)
  endif()
  target_link_libraries(${target} PRIVATE ${strings})
endfunction()
