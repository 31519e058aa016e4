#pragma once

#include <cstdint>

namespace zarp::host {

/// The language of the program's texts for a session language (a Windows
/// language identifier): the language of the program's table with the same
/// primary language (Spanish 3082 finds the table's 1034), English when the
/// table has none. The program hands it on to the controls it hosts, so
/// menus, the report control's surface and the mask speak it too.
int32_t deskLanguage(int32_t sessionLanguage);

/// deskLanguage of the session's language: the user locale's (LC_ALL,
/// LC_MESSAGES, LANG).
int32_t sessionDeskLanguage();

}  // namespace zarp::host
