#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::control {

namespace exchange {

class ImportExchange;

/// The report control's Excel exchange: the schemas it has read (from the
/// library's schema files or the host's lines), the export of the open
/// report into a template's copy, the import of a workbook by schema (one
/// report, or a batch of reports sent to the host one by one), and the
/// characteristic take-over of workbook rows through the check list. It
/// turns the control's calls into calls of the Excel engines
/// (reportlib/formats/excel) and tells the user the outcome.
class ExcelExchange {
public:
    /// The take-over goes back to the import dialog.
    ExcelExchange(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter,
                  ImportExchange& imports);


    // --- host members ---
    /// The host feeds the schema lines ("<KUND>" or "<ENDE>" read): the
    /// schema files are not read at set-up.
    bool m_bServerSyntaxFile = false;
    /// One line of the Excel schema files (or of the host): a line that
    /// cannot be taken shows message 2065 and reading goes on.
    void AddSchema(const QString& synzeile);
    /// A line of a stored report the batch import's host hands back.
    void Add_ExcelExportData(const QString& strTmp);
    /// The host's answer to a batch import step.
    void Set_ExcelImported_Event(const QString& strValue);

    // --- the control's calls ---
    /// Reads the schema files of the library folder (libraryFile gives the
    /// path of a file name there, empty when there is none), unless the
    /// host feeds the schemas.
    void readSchemaFiles(const std::function<QString(const QString&)>& libraryFile);
    /// The Excel schemas this control has read.
    const model::ExcelSchemaReader& schemata() const { return m_schemata; }
    /// Closing the report and the end of the control drop the schemas.
    void clearSchemata() { m_schemata.clear(); }
    /// The AUSWERTUNG= symbol list of the schemas (the evaluation summary line).
    const QString& auswertung() const { return m_schemata.auswertung(); }
    /// Sets it as a host line would.
    void setAuswertung(const QString& s) { m_schemata.setAuswertung(s); }
    /// The batch import's hand-back lines start over (one empty slot), or
    /// are dropped at the end of the control.
    void resetExportData() { m_sExcelExportDaten = QStringList{QString()}; }
    void dropExportData() { m_sExcelExportDaten.clear(); }

    /// Part-report number of the entry containing sName in the schema block
    /// of the open report's type; keeps that entry's symbol line.
    int16_t SchemaTeilberichtNr(const QString& sName);
    /// The symbol line the last SchemaTeilberichtNr found.
    QString SchemaTbSymZeile() const { return m_schemata.tbSymZeile(); }
    /// The export template and its schema position: 1 chosen (one template
    /// is taken without asking, several are offered in a pick list), 0 the
    /// user cancelled, -1 none (a message was shown). sWunsch, when given,
    /// is the template to use.
    int16_t GetExcelVorlage(QString& sVorlage, int16_t& nSchema, const QString& sWunsch);
    /// The file of a template in the data folder's "vorlagen"; nothing when
    /// there is no data folder or the name is not a plain file name.
    std::optional<QString> ExcelVorlagePfad(const QString& sVorlage) const;
    /// Writes the open report into a copy of an export schema's template
    /// (sVorlage, or the user's choice when empty) saved at sPfad (".xls"
    /// becomes ".xlsx"): "True" when saved, "False" after a failure (shown;
    /// an existing file at sPfad stays as it was), "" when the user
    /// cancelled the template choice.
    QString ExcelExport(const QString& sPfad, const QString& sVorlage);
    /// Reads the workbook sPfad into the open report by an import schema
    /// (the user picks one when there are several): a single-report schema
    /// fills cover fields and part reports, a batch schema makes one report
    /// per workbook row. True when it ran to its end (message 2068 shown).
    bool ExcelImport(const QString& sPfad);

    /// The import dialog's schema choice, kept for the next dialog.
    const QString& schemaWahl() const { return m_sSchemaWahl; }
    void setSchemaWahl(const QString& s) { m_sSchemaWahl = s; }
    /// The import dialog asks for the take-over of workbook rows: the next
    /// characteristic take-over is this one.
    void requestTakeOver() { m_bExcelUebernahme = true; }
    /// Whether a take-over was requested; the request belongs to one call,
    /// so asking clears it.
    bool takeOverRequested() { return std::exchange(m_bExcelUebernahme, false); }
    /// The take-over of the rows of the workbook chosen in the import
    /// dialog into the part reports the schema's map names.
    void ExcelUebernahme();

private:
    class ImportMaske;
    class BerichteHost;
    class UebernahmeHost;
    /// The batch import of the open workbook by schema nSchema: one report
    /// per row between its start and end markers, each sent to the host.
    bool ExcelImportBerichte(int16_t nSchema, const platform::office::Workbook& mappe);
    /// Reads the schema file at path into AddSchema, after the header line;
    /// with bKommentare the "#" lines are passed on.
    void LeseSchemaDatei(const QString& path, const QString& kopf, bool bKommentare);
    /// Clears the mask (with its events) and empties the open report.
    void ClearBericht();

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    ImportExchange& m_imports;
    model::ExcelSchemaReader m_schemata;
    QString m_sSchemaWahl;          ///< import schema chosen last
    bool m_bExcelUebernahme = false;
    QString m_sExcelVorlage;        ///< export template of a dvi_new batch import
    QString m_sExcelExportPfad;     ///< its export folder, with a closing "\"
    QString m_sExcelImportiert;     ///< the host's last answer to a batch step
    bool m_bExcelImportiert = false;
    QStringList m_sExcelExportDaten{QString()};
};

}  // namespace exchange
}  // namespace zarp::control
