#pragma once

#include "reportlib/foundation/DialogControl.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

using MapiControl = foundation::DialogControl;

/// The combined dialog for the four everyday exchanges of one report:
/// import a report file, import a measuring protocol into a part report,
/// mail the report, export one part report as an HTML page. Nothing in the
/// library opens it: a caller sets its fields, calls AnzeigeMode, shows it
/// and reads the fields back. Its captions are fixed German texts.
class frmMapi {
public:
    /// prompter: what the dialog and its file choices ask the user through.
    explicit frmMapi(platform::Prompter& prompter);
    ~frmMapi();
    frmMapi(const frmMapi&) = delete;
    frmMapi& operator=(const frmMapi&) = delete;

    // --- the chosen action: exactly one is true after a choice ---
    bool m_bSenden = false;
    bool m_bImport = false;
    bool m_bHtmlExport = false;
    bool m_bTeilBerImport = false;
    QString m_sTeilBerichtImport;   ///< out: text of the import part-report list
    QString m_sPfad, m_sDateiName;  ///< report file to import (full path; name)
    QString m_sHtmlPfad, m_sHtmlDateiName;  ///< target of the part-report export
    /// Mail: recipient name, address, subject, attachment text, attachment file name, format.
    QString m_sName, m_sEmail, m_sBetreff, m_sAnlage, m_sSendDateiName, m_sAnhang;
    QString m_sImportPfad;          ///< protocol file of the part-report import
    const model::Bericht* m_berBericht = nullptr;
    QString m_sTeilStr;             ///< part report on screen
    int16_t m_iTeilBericht = 0;     ///< position (from 1) of the chosen part report
    QString m_sComboTeilbericht;    ///< out: text of the export part-report list
    QString m_sProtokoll;           ///< file filter of the measuring protocols; empty: no part-report import

    // --- controls by name ---
    MapiControl FrameImport, bfrimport, lblDatei1, Dateipfad, cmdDatei1;
    MapiControl optTeilImport, lblDatei2, DateiPfadTeilImport, cmdDatei2, lblTeilImport, ComboTeilberichtImport;
    MapiControl FrameExport, optionbuttonsenden, lblName, txtempfname, lblAdresse, txtadresse, lblBetreff, txtbetreff, lblNote, txtnote,
        lblDateiname, txtDateiname, lblAnhang, AnhangCombobox;
    MapiControl OptHtmlExport, lblDatei3, txtDateiPfad, cmdDatei3, lblTeilbericht, ComboTeilbericht;
    MapiControl cmdOK, cmdCancel;
    QString Caption;
    bool hidden = false;

    /// Captions, formats and the boxes from the fields.
    void Form_Load();
    /// Selects the option whose flag is set (report import, mail, part
    /// export, part import; none: report import).
    void AnzeigeMode();
    /// Option n: 1 report import, 2 part-report import, 3 mail, 4 part-report export.
    void optionClick(int16_t n);
    /// An entry chosen in either part-report list.
    void ComboTeilbericht_Click(MapiControl& list);
    /// "....": 1 report file, 2 protocol, 3 part-report page.
    void cmdDatei_Click(int16_t n);
    void txtDateiPfad_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Unload();
    void FillTeilberichte();

    void showModal();
    using Presenter = std::function<void(frmMapi&)>;
    static void setPresenter(Presenter presenter);

private:
    platform::Prompter& m_prompter;
    std::vector<MapiControl*> gruppe(int16_t n);

    int16_t m_iOption = 0;  ///< the option selected (0 none)
    bool m_bListenGefuellt = false;
    std::array<std::unique_ptr<foundation::ClsDialog>, 3> m_dialoge;
};

}  // namespace zarp::exports
