#pragma once

#include "reportlib/foundation/DialogControl.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// The characteristics exchange dialog: the user picks the module (data
/// origin), the test plan by number, name and version, the direction
/// (import from the module, or export to it), the part report concerned and
/// three export options. It only gathers choices; the report control does
/// the exchange with its host.
///
/// Calling order: set m_nHerkunft, m_berBericht (and m_sTeilStr), Load;
/// fill the boxes and check boxes; set m_nMode; CheckMode; Show; read the
/// results. Show hands the dialog to the dialog layer (the library's Qt
/// window, or a test's fake); without one the dialog is not available and
/// Show raises that error.
class frmMerk {
public:
    /// prompter: what the form asks the user through.
    explicit frmMerk(platform::Prompter& prompter) : m_prompter(prompter) {}

    using Shower = std::function<void(frmMerk&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// Report kinds (lower case) whose first target is the second part report.
    static bool zweiterTeilbericht(const QString& berTyp);

    // --- inputs and results ---
    /// Data origin, the module index 0 to 5.
    int32_t m_nHerkunft = 0;
    /// The open report whose part reports are offered.
    model::Bericht* m_berBericht = nullptr;
    /// Name of the part report to preselect; empty: by the report kind.
    QString m_sTeilStr;
    /// In: 1 preselects import (through CheckMode). Out: 1 import, 2 export,
    /// 0 cancelled, 3 back.
    int16_t m_nMode = 0;
    /// 1-based number of the part report chosen at OK.
    int16_t m_nKopieTeil = 0;
    /// True when left by OK, Cancel or btnHerkunft: the caller announces the origin.
    bool m_bHerkunft = false;
    /// The catalog button: origin (the dialog's own, by reference) and
    /// copies of the three boxes. The caller refills the boxes.
    std::function<void(int32_t& nHerkunft, const QString& artNr, const QString& artBez, const QString& version)> ArtikelKat;

    // --- controls by name, as the window shows them ---
    using Control = foundation::DialogControl;
    Control fraHxData, lblText1, txtArtNr, cmdKatalog, lblText2, txtArtBez, Label1, txtVersion;
    Control lblHerkunft, comHerkunft, frmModul;
    std::array<Control, 6> optModul;
    Control frmWoher, optVonCaq, optNachCaq, lblTb, comBericht, chkPPNeu, chkOver, chkNew;
    Control btnHerkunft, cmdZurueck, btnOK, btnCancel;
    QString Caption;
    /// OK, Cancel, Back, btnHerkunft or the close box ended the modal run.
    bool hidden = false;
    /// Stand-alone desktop mode: only Back and Cancel react.
    static bool standAlone();

    /// Loads the window's state from the inputs (once; Show and CheckMode
    /// load it when the caller did not).
    void Load();
    /// Selects the direction option m_nMode names (1 import, else export).
    void CheckMode();
    /// Shows the dialog modally.
    void Show();

    // --- the user's actions ---
    void optModul_Click(int index);
    /// Entry nPos (from 0) of the origin list chosen.
    void comHerkunft_Click(int nPos);
    void optVonCaq_Click();
    void optNachCaq_Click();
    /// The part-report box's text typed or chosen.
    void setTeilberichtText(const QString& text);
    void cmdKatalog_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void cmdZurueck_Click();
    void btnHerkunft_Click();
    /// The title-bar close box: no result of its own.
    void Form_QueryUnload();

private:
    platform::Prompter& m_prompter;
    void setDirectionCaptions(int origin);
    void fillTeilberichte();

    bool m_bLoaded = false;
    QString m_sImportPrefix, m_sExportPrefix, m_sWarnung;
};

}  // namespace zarp::dialogs
