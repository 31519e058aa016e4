# zarp_add_string_table(<target> <library>)
# Compiles the string table resources/strings/<library>/<lcid>.txt into
# <target> as Qt resources under ":/zarp/strings/<library>" and registers that
# folder as the target's own string table (platform/text/StringTable.h), so
# that its text lookup reads this library's table.
function(zarp_add_string_table target library)
  if(NOT TARGET ${target})
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/resources/strings/${library})
  file(GLOB tables CONFIGURE_DEPENDS ${dir}/*.txt)
  qt_add_resources(${target} "zarp_strings_${library}"
    PREFIX "/zarp/strings/${library}" BASE ${dir} FILES ${tables})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_string_table.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"#include \"platform/text/StringTable.h\"
namespace {
const zarp::platform::StringTableRegistration registration(\"${library}\", \":/zarp/strings/${library}\");
}
" @ONLY)
  target_sources(${target} PRIVATE ${source})
  # Kept out of unity batches: its anonymous `registration` would meet the
  # names of the target's own files.
  set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
