#pragma once

#include "platform/com/MemberRows.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::control {
class ReportPrinting;
}

namespace zarp::control::exchange {

class ExcelExchange;
class Wizard;

/// The exports of the open report as the control reaches them: the HTML
/// pages it writes itself, the exports its host writes (QDX, DFQ, report
/// XML), the ".zfs" and HTML mail archives it packs, the mail of an export,
/// and the export dialog that dispatches to them. It keeps the dialog's
/// choices for the next export and the file list of a mail.
class ExportExchange {
public:
    /// The PDF comes from the printing, the workbook from the Excel exchange; Back is the wizard.
    ExportExchange(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter,
                   ReportPrinting& printing, ExcelExchange& excel, Wizard& wizard)
        : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_prompter(prompter), m_printing(printing), m_excel(excel),
          m_wizard(wizard)
    {
    }


    /// The frameset start page, the banner, the navigation and the cover
    /// sheet of the HTML page set; false when the page was not written.
    bool HtmlStart(const QString& path);
    bool HtmlKopf(const QString& path);
    bool HtmlNavleiste(const QString& path);
    bool HtmlDeckblatt(const QString& path);
    /// The page of part report nTeilbericht (named sName) from its template.
    bool HtmlTeilberichtVorlage(const QString& path, int16_t nTeilbericht, const QString& sName);
    /// The generated page of part report nTeilbericht; path, or "" on failure.
    QString HtmlTeilbericht(const QString& path, int16_t nTeilbericht, const QString& sKuerzel);
    /// QDX export through the host (commands 717 and 718).
    bool ExportQDX(const QString& path);
    /// DFQ export of one part report through the host (command 712); the
    /// command text, once the host has finished.
    QString ExportDFQ(const QString& sFile, int16_t nTeilbericht);
    /// Report XML through the host (command 708); with host flag 21 packed
    /// with its ".tif" attachments and a PDF into "<name>.zfs".
    bool ZipBericht(const QString& path);
    /// A new mail holding only the file, for the user to address.
    void SendLotusNotes(const QString& path);
    /// The file (or "html": the HTML page set, packed) mailed with the
    /// recipients, subject and note text of the export dialog.
    void SendMAPI(const QString& path);
    /// Writes the HTML page set of a mail into the temporary folder and
    /// lists it (pages, then pictures) for SendMAPI("html"); false after a
    /// message, with nothing left to mail.
    bool HtmlMailSeiten();
    /// The HTML file list: the files of the set, then one empty slot.
    const QStringList& htmlDateien() const { return m_aHtmlDateien; }
    /// The export and send dispatcher: tells the host (706), shows the
    /// export dialog and mails the report, exports one part report or
    /// writes the report to a file; Back opens the wizard again.
    void ExportBericht();

private:
    /// Ends a failed host export: message 2287 with the reason, editing unlocked.
    bool exportFehler(const QString& reason);
    /// Deletes what a mail leaves in the temporary folder.
    void mailAufraeumen(const QString& path);
    /// The report's attachment files for a mail: missing and unreadable
    /// ones reported and left out.
    QStringList berichtsAnlagen();
    void exportMail();
    void exportTeilbericht();
    void exportDatei();
    /// The report file (or its XML twin) written to path; false after the writer's message.
    bool berichtDatei(const QString& path, bool xml);

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    ReportPrinting& m_printing;
    ExcelExchange& m_excel;
    Wizard& m_wizard;
    // the HTML file list of a mail: files, then one empty slot
    QStringList m_aHtmlDateien{QString()};
    // the dialog's choices, kept for the next export dialog
    int16_t m_iExportOption = 0;      ///< 1 mail, 2 part report, 3 EDS, 4 file
    QString m_sHtmlPfad;              ///< target of the part-report export
    QString m_sExportPfad;            ///< target of the file export
    int16_t m_iExportTeilbericht = 0; ///< part report chosen (from 1)
    QString m_sExportTeilbericht;     ///< its entry's text
    QString m_sMailDatei;             ///< file name of the last mail attachment in the temporary folder
};

}  // namespace zarp::control::exchange
