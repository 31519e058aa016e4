#pragma once

#include <QString>

namespace zarp::mailexport {

/// The attachment name the user typed with every character that could
/// change where the file lands or how a mail program reads its name made
/// "_" (the dots and path separators of both forms among them).
QString mailName(const QString& name);

/// The file name a mailed export gets in the temporary folder `folder`:
/// the attachment name the user typed with every character that could
/// change where the file lands or how a mail program reads its name made
/// "_", a "." and the first three letters of the attachment kind in lower
/// case ("bfr", "qdx", "htm", "pdf"). Without a name it is "temp.htm" for
/// the HTML kind and "ZARP.<ext>" for the others. A name already taken in
/// the folder gets "_2", "_3", ... before its extension, so that the
/// recipient's program still knows the file by its extension.
QString mailDateiname(const QString& folder, const QString& name, const QString& anhangArt, bool htmlArt);

}  // namespace zarp::mailexport
