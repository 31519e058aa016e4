#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zarp::mask::transfer {

class Rivo;

/// What the transfer-file control hands to the parts that do the file work:
/// the exchange-file writer and reader, the FTP upload, the imports, the
/// export writers and the converter run. Each operation gets the control
/// (for its events and settings) and the member's arguments. The control
/// holds one set. The button actions have no default; until a part is
/// plugged in, a host's call of its member fails as not available in this
/// version.
class RivoServices {
public:
    virtual ~RivoServices() = default;

    /// The save button in a write mode: writes the control's line store to path.
    virtual void saveTransferFile(Rivo& control, const QString& path) = 0;
    /// Reads an exchange file to the host, or uploads it when a user is set.
    virtual void readTransferFile(Rivo& control, const QString& path) = 0;
    /// The Excel-table import over the given workbooks.
    virtual void readExcelTables(Rivo& control, const QStringList& workbooks) = 0;
    /// The Excel-table import of one workbook chosen by its full path.
    virtual void readExcelWorkbook(Rivo& control, const QString& path) = 0;
    virtual void importFile(Rivo& control, int16_t spaltenanzahl, const QString& typen, int16_t mode);
    virtual void importXmlFile(Rivo& control, const QString& path);
    virtual void createXmlExportFile(Rivo& control, const QString& path);
    virtual void createExportFile(Rivo& control);
    virtual QString shellWait(Rivo& control, const QString& cmdline);
    virtual void fileSaveEvent(Rivo& control, const QString& sStr);
    /// Sets the transfer kind or adds one transfer line.
    virtual void fileDataTransfer(Rivo& control, const QString& sStr);
};

}  // namespace zarp::mask::transfer
