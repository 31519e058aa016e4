#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>

namespace zarp::foundation {

/// What the exchange dialogs offer again the next time they open.
struct DialogMemory {
    /// The IQS file to import and the one to export to (".xml" or ".zip"),
    /// as the IQS dialog last offered them.
    QString IqsImportPfad;
    QString IqsExportPfad;
    /// Paths the import dialog shows and keeps for the next one: report
    /// file, Excel workbook, file for a part report, IMDS file; and the last
    /// three characters of the report file and of the part-report file
    /// chosen last in its file dialogs.
    QString ImportBerichtPfad;
    QString ImportBerichtExt;
    QString ImportExcelPfad;
    QString ImportTeilPfad;
    QString ImportTeilExt;
    QString ImportEDSPfad;
    /// The mail fields of the export dialog, kept after it closed:
    /// recipients (";"-separated), subject, note text, attachment name and
    /// attachment kind.
    QString MailAdresse;
    QString MailBetreff;
    QString MailText;
    QString MailDateiname;
    QString MailAnhangArt;
    bool AnlagenDialogOK = false;
};

template <>
DialogMemory& lib<DialogMemory>();

}  // namespace zarp::foundation
