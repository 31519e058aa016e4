#include <QLibrary>

namespace {

// The ODBC installer library keeps the configuration it has read in its own
// globals. The driver manager unloads it when the last connection goes, and
// the leak check then counts that memory as lost; kept loaded, it is not.
const bool odbcInstallerKept = [] {
    QLibrary library(QStringLiteral("odbcinst"), 2);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    return library.load();
}();

}  // namespace
