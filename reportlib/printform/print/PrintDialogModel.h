#pragma once

#include "reportlib/printform/print/LabelRequest.h"
#include "reportlib/printform/print/PageExporter.h"

#include <QLine>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

class PrintForm;

/// The print dialog frmPrint without its window: the inputs its caller
/// sets, the state of its controls (named after them), set-up, the print
/// order, the options and the label tab. It gathers the settings of a print
/// run; the page exporter writes the pages (btnPrint_Click hands them to it
/// for the printer, the report control for a PDF file). The widget layer
/// (frmPrint) shows this state and forwards the user's actions.
class PrintDialogModel {
public:
    /// A text field of the window.
    struct Field {
        QString text;
        bool enabled = true;
        bool visible = true;
    };
    struct Check {
        bool checked = false;
        bool enabled = true;
    };
    /// Fields whose key filter differs.
    enum class KeyField { Page, Kopie, Shift, Anzahl, Free };
    /// How the last run ended.
    enum class RunResult { None, Finished, Failed, Cancelled };

    /// prompter: what the dialog reports failures through.
    explicit PrintDialogModel(platform::Prompter& prompter);
    /// What the dialog and its windows ask the user through.
    platform::Prompter& prompter() const { return m_prompter; }

    // --- inputs, set by the caller before Init --------------------------------
    model::Bericht* m_berBericht = nullptr;
    QString m_sPfad;
    bool m_bPDF = false;
    bool m_bAusfertigung = false;
    bool m_bEtiketten = false;
    int16_t m_nAktLanguage = 0;
    /// The library's PDF output switch (host flag 12).
    bool m_bPDFAusgabe = false;
    /// The report is saved through the mask before it is printed.
    bool m_bSpeichernBeimDruck = false;
    /// Pages are numbered over the whole report (else PDF pages are
    /// numbered per part report).
    bool m_bBerichtsSeitenanzeige = true;
    /// Author of a PDF file printed from the dialog: the report control's
    /// user; empty: the report's user.
    QString m_sAutor;
    /// The label kinds of the report control ("name$kind$file" joined by "^").
    QString m_sEtikettenArten;
    /// Sends the mask control "SAVE" (vmsDialog.Kommando); may be empty.
    std::function<void()> vmsDialogSave;
    /// Processes pending events during a run (the window repaints); the
    /// default processes the application's events.
    std::function<void()> processEvents;
    /// Called whenever the progress display changed.
    std::function<void()> progressChanged;

    // --- the window's controls -------------------------------------------------
    // tab 0: print options
    bool optAlles = true;
    bool optBericht = false;
    bool optBerichtEnabled = true;
    QStringList lstTeilBericht;
    QList<bool> lstTeilBerichtChecked;
    bool lstTeilBerichtEnabled = false;
    Field txtVon, txtBis;
    Field txtOffSeite{{}, true, false};
    Field txtKopie{QStringLiteral("1")};
    Field ausfertigungText{{}, false, true};
    Check chkFormDruck, chkPrintLeer, CheckToleranz, chkDruckMerkmalAuswahl, chkRel;
    bool chkPrintLeerEnabled = true;
    bool CheckToleranzEnabled = true;
    // progress display
    QString lblProgress;
    bool lblProgressVisible = false;
    int pgsMin = 0, pgsMax = 100, pgsValue = 0;
    bool pgsVisible = false;
    bool Timer1Enabled = false;
    // tab 1: print order
    bool tabOrderEnabled = true;
    QStringList lstQuell;
    int lstQuellIndex = -1;
    QStringList lstReihenfolge;
    int lstReihenfolgeIndex = -1;
    bool btnAddEnabled = false, btnSubEnabled = false;
    // tab 2: page orientation (hidden)
    QStringList comBericht;
    int comBerichtIndex = -1;
    Field txtXAdd, txtYadd, txtXFak, txtYFak;
    // tab 3: labels
    bool tabLabelsEnabled = false;
    std::array<Check, 5> ChkBox;
    Field txtZusatz;
    Field txtAnzahl{QStringLiteral("5")};
    Field txtAnzahlRef{QStringLiteral("2"), true, false};
    int Label7Text = 2245;
    bool Frame1Enabled = true;
    bool optlieferant = true, optabnehmer = false;
    bool partyEnabled = true;
    int16_t m_iEtikettenModus = 0;
    QString m_sEtikettenDatei;

    // --- private state of the dialog, readable for the window and tests ---------
    bool m_bPrintMode = false;
    bool m_bMitForm = false;
    bool m_bLeerDruck = false;
    bool m_bRelPage = true;

    // --- set-up ------------------------------------------------------------------
    /// The load step (captions are the window's) and set-up.
    void Init();

    // --- tab 0 ------------------------------------------------------------------
    void SetPrintMode(bool b);
    void optAlles_Click();
    void optBericht_Click();
    void CheckToleranz_Click();
    void lstTeilBericht_Click();
    int16_t GetOffsetSeiten();
    /// Whether the key may go into the field holding text.
    static bool acceptsKey(KeyField field, const QString& text, QChar key);

    // --- tab 1: print order ---------------------------------------------------------
    /// ">>": nothing selected gives message 1610 (returned), else appends.
    std::optional<int> btnAdd_Click();
    void btnSub_Click();
    void btnDef_Click();
    void btnNeu_Click();
    /// Accept: stores the print order as arranged and the chosen sheet's
    /// stretch and shift. False when the calibration file could not be written.
    bool btnOK_Click();
    /// The settings key of the print order of the report type.
    QString printOrderKey() const;

    // --- tab 2 ----------------------------------------------------------------------
    void ShowUserScale(const QString& sTitel);
    void Standard_Click();
    /// The sample of the page orientation tab, in the picture's own units
    /// (twips) for a picture of width x height: a sheet with its shadow at
    /// the lower right, and four columns of eleven dashes that the shift
    /// fields move (10 units per step) and the stretch fields spread.
    struct Muster {
        QRect shadow;  ///< filled black
        QRect sheet;   ///< filled white with a black outline
        QList<QLine> dashes;
    };
    Muster DrawMuster(int width, int height) const;
    /// Test print: the options from their boxes, Accept, then the current
    /// page of the sheet chosen on the tab on the current printer. False
    /// when it failed (lastError()) or was called off.
    bool btnTest_Click();
    /// The check of a shift (shift true) or stretch field when it loses the
    /// focus: the message number of a failed check (the field is reset).
    static std::optional<int> checkScaleField(Field& field, bool shift);

    // --- tab 3: labels -------------------------------------------------------------------
    /// The label kind picked from the kind list (index from 0, -1
    /// cancelled). False: the first tab is to be selected again.
    bool chooseLabelKind(int index);
    /// The label kind names for the pick list.
    QStringList labelKindNames() const;
    /// A "0" typed into the label count becomes "8"; an empty field on leaving.
    void txtAnzahl_Changed();
    void txtAnzahl_LostFocus();
    /// The inputs of the label window for the chosen kind; throws
    /// vb::VbError 13 when a count is not a number.
    LabelRequest ShowEtiketten() const;

    // --- the print run ---------------------------------------------------------------
    /// The settings of a run from the window's choices; the numbering choice
    /// is remembered for the next dialog.
    PrintSettings gatherSettings();
    /// Prints the print order on the printer with the gathered settings,
    /// the progress shown in the dialog. A second call while a run is going
    /// on is ignored.
    void btnPrint_Click();
    bool running() const { return m_running; }
    RunResult lastResult() const { return m_result; }
    const QString& lastError() const { return m_error; }
    /// The timer's tick: hides the progress display.
    void Timer1_Timer();

    // --- helpers shared with the window ----------------------------------------------------
    PrintForm* GetFormular(const QString& sTitel) const;
    bool IsTeilBerichtSelected(const QString& sTitel) const;
    int16_t GetGesamtSeiten();
    /// Sheets of the print language offered (index, sheet).
    QList<QPair<int16_t, PrintForm*>> offeredSheets() const;
    /// The copies field as a number of copies.
    int copies() const;
    /// The document information of a PDF file printed from the dialog.
    ReportPdfInfo documentInfo() const;
    /// The history entry of a print on device.
    QString historyEntry(const QString& device) const;

private:
    platform::Prompter& m_prompter;
    void setProgressLabel(const QString& text);
    void notify();
    void pump();
    class RunProgress;
    /// The settings as the dialog holds them now.
    PrintSettings currentSettings() const;
    /// Stores the relative-page-numbers box for the next dialog.
    void rememberNumbering();
    /// The run's options from the boxes (PDF mode forces relative numbers).
    PrintSettings readOptions();
    int16_t sheetCount() const;

    bool m_running = false;
    RunResult m_result = RunResult::None;
    QString m_error;
};

}  // namespace zarp::printform
