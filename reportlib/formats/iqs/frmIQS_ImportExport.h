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

namespace zarp::iqs {

/// The IQS import and export dialog as the report control uses it: the
/// report, the list of target part reports, the chosen part report and the
/// result. The two paths it offers are the library's IqsImportPfad and
/// IqsExportPfad (MessModule), which outlive it.
///
/// Show hands it to the dialog layer; without one the dialog is not
/// available and Show raises that error.
class frmIQS_ImportExport {
public:
    using Shower = std::function<void(frmIQS_ImportExport&)>;
    static void setShower(Shower shower);

    /// prompter: what the dialog and its file choices ask the user through.
    explicit frmIQS_ImportExport(platform::Prompter& prompter);
    ~frmIQS_ImportExport();
    frmIQS_ImportExport(const frmIQS_ImportExport&) = delete;
    frmIQS_ImportExport& operator=(const frmIQS_ImportExport&) = delete;

    /// 1 import, 2 export, -1 cancelled.
    int16_t m_iResult = -1;
    /// Number (from 1) of the part report that takes the characteristics an
    /// import cannot place.
    int16_t m_iTeilBericht = 0;
    /// The open report; set before ComboTeilBerInit, cleared afterwards.
    model::Bericht* m_berBericht = nullptr;

    /// Fills the part-report list from m_berBericht: every part report in
    /// number order, except those the import fills by name.
    void ComboTeilBerInit();
    /// The names listed and their part-report numbers.
    const QStringList& teilBerichte() const { return m_names; }
    /// A listed part report was chosen (position from 0).
    void chooseTeilBericht(int nPos);
    /// Shows the dialog modally.
    void Show();

    // --- set by the caller before Form_Load ---
    bool m_bGesperrt = false;   ///< the open report is locked: export only
    QString m_sArbeitspfad;     ///< first folder of the file dialogs

    // --- controls by name, as the window shows them ---
    using Control = foundation::DialogControl;
    Control optImport, Label3, txtDateiPfadImport, cmdImportDurchsuch, Label4, ComboTeilberichtImport;
    Control optExport, Label1, txtDateiPfadExport, cmdExportDurchsuch, cmdOK, cmdCancel;
    QString Caption;
    bool hidden = false;  ///< OK, Cancel or the close box ended the modal run

    /// Captions, the mode by the lock, the two kept paths.
    void Form_Load();
    void optImport_Click();
    void optExport_Click();
    /// The file dialogs; a cancelled one keeps the path shown.
    void cmdImportDurchsuch_Click();
    void cmdExportDurchsuch_Click();
    /// Entry nPos (0-based) of the part-report list chosen.
    void ComboTeilberichtImport_Click(int nPos);
    void cmdOK_Click();
    void cmdCancel_Click();
    /// The close box: the same as Cancel.
    void Form_QueryUnload();

private:
    platform::Prompter& m_prompter;
    void browse(bool import);

    QStringList m_names;
    QList<int16_t> m_numbers;
    std::unique_ptr<foundation::ClsDialog> m_importDialog, m_exportDialog;
};

}  // namespace zarp::iqs
