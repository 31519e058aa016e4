#pragma once

#include "reportlib/foundation/DialogControl.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace zarp::foundation {
class ClsDialog;
}
namespace zarp::platform {
class Prompter;
}
namespace zarp::model {
class Bericht;
}

namespace zarp::exports {

using ExportControl = foundation::DialogControl;

/// The export dialog without its window: the user chooses how the open
/// report leaves the control (mail, one part report as HTML or DFQ, the
/// whole report to a file, IMDS offered but not carried out) and the
/// dialog checks that the choice is complete. The report control's export
/// dispatcher prepares it, shows it through the presenter and does the work.
///
/// The mail fields live in the library state (DialogMemory::Mail*): read when
/// the dialog loads, written when it unloads, so the next export offers them.
class frmExport {
public:
    /// prompter: what the dialog and its file choices ask the user through.
    explicit frmExport(platform::Prompter& prompter);
    ~frmExport();
    frmExport(const frmExport&) = delete;
    frmExport& operator=(const frmExport&) = delete;

    // --- fields set before loading, read after closing ---
    /// Out: 1 mail, 2 part report, 3 EDS, 4 file, 0 back to the wizard, -1 cancelled.
    int16_t m_iResult = 0;
    int16_t m_iTeilBericht = 0;     ///< 1-based part-report entry chosen; 0 none
    QString m_sTeilStr;             ///< part report on screen; preselects its entry
    QString m_sHtmlPfad;            ///< target of the part-report export
    QString m_sExportPfad;          ///< target of the file export
    QString m_sEDSPfad;             ///< target of the EDS export
    QString m_sComboTeilbericht;    ///< text of the chosen part-report entry, at unload
    const model::Bericht* m_berBericht = nullptr;
    bool m_bExcelExport = false;    ///< an export schema names an ".xls" template
    int16_t m_iExportOption = 0;    ///< option to open on; the option chosen last

    /// Host switches and settings the report control keeps; handed in before loading.
    bool PDFAusgabe = false;        ///< PDF output allowed
    bool QDXAn = false;             ///< QDX through the host allowed
    bool ZipAn = false;             ///< ".zfs" archive (host writes its XML) allowed
    bool DFQExport = false;         ///< DFQ part-report export allowed
    bool EDSFreigabe = false;       ///< IMDS export allowed
    bool MailLotus = false;         ///< the mail client opens a memo: only name and format are asked
    QString Arbeitspfad;            ///< first folder of the file dialogs

    // --- controls by name ---
    ExportControl Framesenden;
    ExportControl optionbuttonsenden, lblAdresse, txtadresse, cmdAddressDurchsuchen, lblBetreff, txtbetreff, lblNote, txtnote,
        AnhangDateiname, txtDateiname, AnhangDateiLabel, AnhangCombobox;
    ExportControl optdateiexport, Label4, txtExportPfad, CmdDateiExport;
    ExportControl OptHtmlExport, Label1, txtDateiPfad, CmdExport, Label2, ComboTeilbericht;
    ExportControl optEDS, lblHTTP, Label3, txtEDSPfad, cmdEDS;
    ExportControl cmdZurueck, cmdOK, cmdCancel;
    QString Caption;
    bool hidden = false;  ///< the dialog has been hidden (it ends its modal run)

    /// Captions, lists, kept mail fields and paths, switches, the option to open on.
    void Form_Load();
    /// Option n clicked (1 mail, 2 part report, 3 EDS, 4 file): the option rule.
    void optionClick(int16_t n);
    /// An attachment format chosen: the HTML set needs no file name.
    void AnhangCombobox_Click();
    void ComboTeilbericht_Click();
    /// Leaving the part-report path box, the file path box.
    void txtDateiPfad_LostFocus();
    void txtExportPfad_LostFocus();
    /// "....": the save dialogs of the file, part-report and EDS targets.
    void CmdDateiExport_Click();
    void CmdExport_Click();
    void cmdEDS_Click();
    /// "To...": the addresses used before, to pick recipients from.
    void cmdAddressDurchsuchen_Click();
    void cmdOK_Click();
    void cmdZurueck_Click();
    void cmdCancel_Click();
    /// The window's close box: back to the wizard, whatever OK tried before.
    void Form_QueryUnload();
    /// Keeps the part-report entry's text and the mail fields.
    void Form_Unload();
    /// Fills the part-report list from the open report and preselects.
    void FillTeilberichte();

    /// Shows the dialog modally through the presenter; without one (no
    /// window system) it ends at once as if Cancel had been pressed.
    void showModal();
    using Presenter = std::function<void(frmExport&)>;
    /// Who shows the dialog: the widget library installs one; tests replace it.
    static void setPresenter(Presenter presenter);

    /// Picks recipients among the known addresses; returns the chosen ones
    /// in order (empty when cancelled). The widget library installs it.
    using AddressPicker = std::function<QStringList(const QStringList& known)>;
    static void setAddressPicker(AddressPicker picker);

private:
    platform::Prompter& m_prompter;
    std::vector<ExportControl*> gruppe(int16_t n);
    /// The folder a file dialog starts in: the box's folder, else the working folder.
    QString startOrdner(const QString& box) const;
    /// The typed text of a path box put into the temporary folder when it names no folder.
    static QString imTempOrdner(const QString& text);

    bool m_bHtmlAnhang = false;
    std::unique_ptr<foundation::ClsDialog> m_dialog;
};

/// The addresses mailed to before, kept per user, most recent first.
namespace MailAdressen {
QStringList bekannte();
/// Puts the recipients of a ";"-separated list at the front of the kept
/// ones; a prompter is told when the store does not take them.
void merken(const QString& liste, platform::Prompter* prompter = nullptr);
}  // namespace MailAdressen

}  // namespace zarp::exports
