# zarp_add_string_table(<target> <library>)
# Compiles the string table resources/strings/<library>/<lcid>.txt into
# <target> as Qt resources under ":/zarp/strings/<library>" and registers that
# folder with the copy of the foundation linked into <target>, so that its
# text lookup reads this library's table.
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
"#include \"reportlib/foundation/StringTable.h\"
namespace {
const zarp::foundation::StringTableRegistration registration(\":/zarp/strings/${library}\");
}
" @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
