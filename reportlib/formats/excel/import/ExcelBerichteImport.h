#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zarp::model {
class Bericht;
class SchemaSyntax;
}  // namespace zarp::model

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::excelimport {

/// What the batch import needs of the report control and its host.
class IExcelBerichteHost {
public:
    virtual ~IExcelBerichteHost() = default;
    /// The open report (the one every row is built in).
    virtual model::Bericht& bericht() = 0;
    /// Raises VarCommand nNr with sStr and waits as the control waits for it.
    virtual void befehl(int16_t nNr, const QString& sStr) = 0;
    /// The text the host set through Set_ExcelImported_Event since the flag
    /// was last cleared; reading clears the flag.
    virtual std::optional<QString> hostAntwort() = 0;
    /// The lines the host handed through Add_ExcelExportData, in order.
    virtual QStringList exportDaten() const = 0;
    virtual void exportDatenLeeren() = 0;
    /// A new empty report of the current type (NewZarp).
    virtual void neuerBericht() = 0;
    /// Mask and report emptied (ClearBericht).
    virtual void berichtLeeren() = 0;
    /// The report's lines to the host (SendMessWerte with no file).
    virtual void berichtSenden() = 0;
    /// One line to the host (a SendData event).
    virtual void zeileSenden(const QString& sZeile) = 0;
    /// One report-file line into the open report (TransData).
    virtual void zeileLaden(const QString& sZeile) = 0;
    /// Writes the open report into sDatei from template sVorlage; false
    /// after a failure (which told its own message).
    virtual bool exportieren(const QString& sDatei, const QString& sVorlage) = 0;
};

/// One report per workbook row between "^IMPORT_START^" and "^IMPORT_END^"
/// in the main column of sheet 1, filled by a batch schema and sent to the
/// host; for report type dvi_new the host names the reports that failed
/// (logged) and hands the stored ones back for export into Excel files.
class ExcelBerichteImport {
public:
    struct Einstellungen {
        bool dvi = false;           ///< report type dvi_new
        QString vorlage;            ///< export template chosen before the run
        QString exportPfad;         ///< export folder chosen before the run, with "\"
        QString logDatei;           ///< where "ExcelImport.log" is written
        int16_t arbeitsModus = 0;   ///< 0 supplier, 1 buyer, 2 internal
        QString benutzer;           ///< the user the history entries name
        /// Rows read at most before the end marker must have come.
        int maxZeilen = 100000;
    };

    ExcelBerichteImport(const platform::office::Workbook& mappe, IExcelBerichteHost& host, platform::Prompter& prompter)
        : m_mappe(mappe), m_host(host), m_prompter(prompter)
    {
    }

    /// Runs the batch; true when the end marker was reached and the run
    /// finished. Messages and questions go to the prompter handed in.
    bool einlesen(const model::SchemaSyntax& schema, const Einstellungen& e);

    /// The export file of a report in folder sOrdner: the report number as
    /// one plain file-name component (separators and other unsafe
    /// characters become "_", no leading dots) with ".xlsx". Empty when
    /// nothing usable is left.
    static QString exportDatei(const QString& sOrdner, const QString& sBerichtNr);

private:
    void exportLauf(const Einstellungen& e);

    const platform::office::Workbook& m_mappe;
    IExcelBerichteHost& m_host;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::excelimport
