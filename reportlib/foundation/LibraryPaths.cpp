/*
 * Passes the folder through PathHelper before storing it in the shared bag.
 */
#include "reportlib/foundation/LibraryPaths.h"

#include "platform/text/PathHelper.h"

namespace zarp::foundation {

void setDatenPfad(const QString& folder) { lib<LibraryPaths>().DatenPfad = platform::PathHelper::folderForm(folder); }

}  // namespace zarp::foundation
