#pragma once

#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/SurfaceSlot.h"
#include "reportlib/control/AttachmentBar.h"
#include "reportlib/control/DrawingAttachmentViewer.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/SurfaceTexts.h"
#include "reportlib/control/ZarpMessIds.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/control/formview/ReportPrinting.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/control/formview/SurfaceLayout.h"
#include "reportlib/model/ExcelSchemaReader.h"
#include "reportlib/iqs/IIqsExchange.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace zarp::model {
struct FormViewControls;
class Bericht;
class TeilBericht;
class Zarp;
class FormServerExchange;
class BerichtstypEngine;
class IMaskControl;
class ReportFileEngine;
}  // namespace zarp::model

namespace zarp::printform {
class frmVollBild;
}

namespace zarp::foundation {
class DisplayText;
}

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::dialogs {
class frmWaiting;
}

namespace zarp::values {
class frmZarpWerte;
class frmAnalyse;
}

namespace zarp::control {

class IMenueControl;
class MaskAdapter;

/// The IQS import and export as the IQS command uses them.
using IIqsExchange = iqs::IIqsExchange;

/// The report library's module: its classes, object count and registration.
com::ComModule& module();

/// The report control (ProgID "HxZarp.ZarpMess"): a host drives one report
/// at a time through its members, called by name, and hears from it through
/// its 18 events. It owns the report-type and report-file engines (and with
/// them the open report), carries the mask control Menue as its editor and
/// answers the engines' questions about its surface and its host.
///
/// Every public member writes its call-log line first. Members whose work
/// belongs to a later version answer "not available".
class ZarpMess : public com::ComObject {
    Q_OBJECT
public:
    /// Creates the mask control by ProgID ("HxMenue.Menue"); without one the
    /// control works without an editor.
    ZarpMess();
    /// With a mask control of the caller's (not owned; both interfaces of
    /// the same object, or null).
    ZarpMess(model::IMaskControl* mask, IMenueControl* menue);
    ~ZarpMess() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    [[noreturn]] void failNotAvailable(const com::Member& member) const override;

    // --- public variables ---
    bool m_bSync = false;
    bool m_bAlleFormen = false;
    bool m_bInit = false;
    vb::Variant xmldom;
    bool m_bServerSyntaxFile = false;
    int16_t m_iOption = 0;

    // --- members in the order of the interface ---
    QString GetDefWahlKopf(const QString& strMode);
    void SetFormularUpdateMode(int16_t nTyp);
    void SetMaxVersionNr(QString strVersion);
    void SetLanguage(int32_t nLangNr) { m_language.SetLanguage(nLangNr); }
    void ServerFormularOK_Event();
    void setSetModernDesign(bool value) { m_language.setSetModernDesign(value); }
    void ServerVersionValue_Event(const QString& strVersion);
    void Add_ExcelExportData(const QString& strTmp);
    void Set_ExcelImported_Event(const QString& strValue);
    QString ZarpSymValue(const QString& strSym);
    void SetFlag_Event(const QString& strFlag, int16_t iMode);
    void ServerVersion_Event();
    void ServerFinish_Event();
    void Set_Language_Event(const QString& sStr);
    void Norm_Toleranzen_Event(const QString& sStr);
    void AutoSave_Freigabe_Event();
    void SetFeldValue(const QString& strSym, const QString& strText);
    void FormData_Event(const QString& sStr);
    void SetRights_Event(const QString& strRights);
    void IQS_Daten_Event(const QString& sStr);
    void ProgressBar_Event(const QString& wert);
    QString get_merkmal_wert(int16_t TeilberichtNr, int16_t zeile);
    void SetGridValue_Event(const QString& wert);
    void SetSymValue_Event(const QString& wert);
    void HIST_event(const QString& musswert);
    vb::Variant setReadOnly(const QString& strSym, bool nMode);
    void ReadOnly_Event();
    void ESC_event();
    void setFormminhoehe(int16_t value) { m_surfaceLayout.setFormminhoehe(value); }
    void setFormhoehe(bool value) { m_surfaceLayout.setFormhoehe(value); }
    void setXmlprop(bool value);
    bool xmlprop();
    void setZarpwinapp(bool value);
    void setAdoaccess(bool value);
    bool adoaccess() const { return m_bAdoAccess; }
    bool vmsdialog_changef7();
    void setVmsdialog_Funktionstaste(int16_t value);
    void setVmsdialog_toolbar(const QString& value);
    void setVmsdialog_steuerung(bool value);
    bool vmsdialog_steuerung() const { return m_bSteuerung; }
    void setProps(const QString& value);
    void setId(const QString& value);
    QString getMerkmalLineal() const { return m_bMerkmalLineal ? QStringLiteral("1") : QString(); }
    QString SymString();
    void setClientInstallPath(const QString& value);
    void DisplayPropertys();
    void DMSReturn(const QString& strMode, const QString& strURI, const QString& strOK);
    void FileUploadReturn(const QString& strMode, const QString& strURL, const QString& strOK);
    void vmsdialog_zarpwinappquit();
    /// The per-user settings as the twelve key=value entries of the settings list.
    QString GetInst() const;
    /// Takes the per-user values back without their keys (nothing is stored).
    void AddInst_User(const QString& sStr);
    void AddInst(const QString& sStr);
    void setPathName(const QString& value);
    QString PathName() const { return m_sPathName; }
    void setSetMerkSym(const QString& value);
    vb::Variant SendImportData(const QString& sStr);
    vb::Variant SendFileStr(const QString& sStr);
    int16_t CheckBerTyp(const QString& sBerTyp, const QString& sVersion);
    void setBerichtstyp(const QString& value);
    QString berichtstyp() const;
    int16_t InitState() const;
    void setZarpMode(int16_t value);
    bool ErzeugeStr(int16_t nFile, const QString& sStr);
    void AddMerkTb(const QString& sStr);
    void KopierMenue();
    vb::Variant TransDataKopie(const QString& sStr);
    bool TransData(const QString& sStr);
    bool LoadMessWerte(const QString& sFile);
    /// Writes the report; a successful write to a report file clears the mask's change mark.
    /// A report file that would lose characters is not written (the message names them).
    void SendMessWerte(const QString& sFile);
    /// The same, storing the characters the file's code page lacks as their
    /// special-character markers where they have one.
    void SendMessWerteMitMarkern(const QString& sFile);
    /// The characters, each once, that saving the report to its file would
    /// lose: all of them, or with bMitMarkern only those without a marker.
    /// Empty when none, or when the report is written as UTF-16. The host
    /// asks the user before a save that would refuse.
    QString VerloreneZeichen(bool bMitMarkern);
    /// The report is saved as a UTF-16 file (as it was read, or as the host
    /// chose for characters the code page lacks).
    bool UnicodeBericht() const;
    void setUnicodeBericht(bool value);
    void btnClose_Click() { m_surfaceLayout.btnClose_Click(); }
    /// The public variable m_bFormClose (see SurfaceLayout).
    bool formClose() const { return m_surfaceLayout.formClose(); }
    void setFormClose(bool value) { m_surfaceLayout.setFormClose(value); }
    void frmAnalyse_datatransport(int16_t i, const QString& transtext);
    void DisplayVollbild() { m_fullPage.DisplayVollbild(); }
    void DoCommand(const QString& sStr);
    QString Version() const;
    void setArbeitsModus(const QString& value);
    QString ArbeitsModus_Web();
    QString ArbeitsModus();
    void AddSymData(const QString& sStr, int16_t nMode);
    bool SendeBericht(const QString& sStr);
    bool DoWork();
    int32_t VersNr() const;
    void setSetMerkBez(const QString& value);
    void setSetMerkTyp(const QString& value);
    void setSetMerkProp(const QString& value);
    void AddFormPos(const QString& sSym, const QString& sDel, int32_t lngPos, int32_t lngWidth, int32_t lngYp, int16_t nMode);
    void AddEtikettenArt(const QString& strValue);
    void AddMessProtokoll(const QString& synzeile);
    /// The measuring-protocol types this control has read.
    const model::MessProtokollDefinitionen& messProtokolle() const { return m_messProtokolle; }
    /// Imports the measuring-machine protocol sPfad into the part report
    /// named sTeilbericht of the open report (the kind by the file's
    /// extension) and tells the outcome.
    void ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht);
    /// Appends the characteristics of a Word document's tables to the part
    /// report named sTeilbericht.
    void ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht);
    /// The import dialog and what follows it: shows the dialog prepared from
    /// this control's state, keeps the choices for the next time and hands
    /// the chosen file to the import that suits its extension.
    void ImportExterneDaten();
    /// Reads the workbook sPfad into the open report by an import schema
    /// (the user picks one when there are several): a single-report schema
    /// fills cover fields and part reports, a batch schema makes one report
    /// per workbook row. True when it ran to its end (message 2068 shown).
    bool ExcelImport(const QString& sPfad);
    /// The characteristic take-over through the check list. With the Excel
    /// take-over flag set (by the import dialog) the rows of the chosen
    /// workbook become characteristic lines of the part reports the
    /// schema's map names, and sKopf is not used. Otherwise the lines of the
    /// test-plan exchange's part report are offered for export; the chosen
    /// ones go to the host after the exchange header sKopf, the cover
    /// sheet's symbol and value lines, then VarCommand 300.
    void MerkmalUebernahme(const QString& sKopf);
    /// The import progress bar (ImportPrgbar): its maximum, value and
    /// visibility, set by the imports that walk many rows.
    struct ImportFortschritt {
        int max = 0;
        int value = 0;
        bool visible = false;
    };
    const ImportFortschritt& importProgress() const { return m_importFortschritt; }
    /// Sets the import progress bar (the value is kept within 0 and max).
    void setImportProgress(int max, int value, bool visible);
    /// An angle with degree, minute and second marks in decimal degrees; "-1" without a mark.
    QString WinkelDezimal(const QString& sWinkel);
    /// A value line re-ordered from the symbol line sSymbole into the host's column list.
    QString MapSymOrder(const QString& sWerte, const QString& sSymbole);
    /// Merges the actual values of sZeile (in the order of part report
    /// nTeilbericht) into the first held import line equal in the key
    /// symbols sSuchSpalten, by write mode sModus; false when none is.
    bool MergeIstWerte(const QString& sZeile, const QString& sSuchSpalten, int16_t nTeilbericht, const QString& sModus);
    /// Hands the IMDS material-data file sPfad to the host: its kind line
    /// and its lines as SendData, then VarCommand 600; waits in the waiting
    /// window until ProgressBar_Event reports the last line processed.
    void ImportEDS(const QString& sPfad);
    /// The handler of the mask event Assistent: the wizard's start page
    /// with the last choice preselected, then the chosen branch. Also the
    /// Back step of the dialogs the wizard leads to.
    void vmsDialog_Assistent();
    /// The test-plan exchange with the host's other modules (the handler of
    /// the mask event GetMerkMal; the wizard's choice 2 and the Back of the
    /// test-plan lists reach it too): the exchange dialog opened with the
    /// last choices, the data origin announced to the host, then the import
    /// request, the export or the wizard. sDaten is not used.
    void vmsDialog_GetMerkMal(const QString& sDaten);
    /// What the exchange dialog was left with; the next call opens with it.
    /// The data origin is herkunft(), the target part report the one
    /// AddMerkTb fills.
    struct TestplanWahl {
        int16_t nMode = 0;       ///< direction: 1 import, 2 export, 3 back, 0 cancelled
        int16_t nModeKopie = 0;  ///< the direction read once more after the dialog closed
        bool bOver = true;       ///< "Exchange existing characteristics"
        bool bPPNeu = true;      ///< "Modify existing test plan"
        bool bNew = true;        ///< "Generate test plan, if not available"
        QString sArtNr, sArtBez, sVersion;
        QString sSachNrPid;      ///< the cover value of l_sach_nr_pid
        QString sKopf;           ///< the exchange header handed to the export
    };
    const TestplanWahl& testplanWahl() const { return m_testplan; }
    void setInfoText(const QString& value);
    void setMaxFehler(int16_t value);
    void UserControl_Resize() { m_surfaceLayout.UserControl_Resize(); }
    bool NewZarp();
    void Clear();
    void setUser(const QString& value);
    void setUnixMode(bool value);
    void DoPruef();
    void AddPaSpec(const QString& sStr);
    void UserControl_Terminate();
    void Sync();
    void SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr);
    /// One line of the Excel schema files (or of the host): a line that
    /// cannot be taken shows message 2065 and reading goes on.
    void AddSchema(const QString& synzeile);
    /// The Excel schemas this control has read.
    const model::ExcelSchemaReader& schemata() const { return m_schemata; }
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
    void xmlsave(const QString& sStr);
    bool xmllesen(const QString& sFile);
    void SetFeldFocus(const QString& sSym);
    void SetFeld(const QString& sSym, const QString& sStr);
    void vmsDialog_SendData(const QString& sStr);
    void vmsDialog_VarCommand(int16_t nNr) { m_commands.vmsDialog_VarCommand(nNr); }
    void piczeichnen();
    void RUF_event(const QString& sStr);
    void IQS_event();
    void OLE_Event();
    void Etiketten_Event();
    void FormattedImport_Event();
    void EDSFreigabe_Event();
    void ZARP_KEIN_ISTWERT_TAUSCH_Event();
    void PDF_Event();
    void StartBatchFile_Event(const QString& strFile);
    void SonderQS9000te_Event();
    void DeleteStamp_Event();
    void SetCheckKat_Event();
    void NewFormsFlag_Event();
    void AutoIdFlag_Event();
    void RightFlag_Event();
    bool CreatePDFFile(const QString& strFilename) { return m_printing.CreatePDFFile(strFilename); }

    // --- exports of the open report: HTML pages, through the host, ZIP, mail ---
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
    /// command text, or "" when the wait for the host was abandoned.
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

    // --- the C++ side for an in-process host and for tests ---

    /// The control's surface widget for a host window (created once), as
    /// the widget library installed it; none without one.
    QWidget* surfaceWidget(QWidget* parent) override { return m_surfaceSlot.widget(*this, parent); }
    /// The mask control's own widget, when the mask brings one.
    QWidget* maskWidget(QWidget* parent);

    // --- layout of the surface ---
    const ControlLayout& layout() const { return m_layout; }
    void resizeTwips(int32_t width, int32_t height) { m_surfaceLayout.resizeTwips(width, height); }
    bool setShownSizes(int32_t strip, int32_t bar, int32_t graphTabs) { return m_surfaceLayout.setShownSizes(strip, bar, graphTabs); }
    void imgSplitter_MouseDown() { m_surfaceLayout.imgSplitter_MouseDown(); }
    void imgSplitter_MouseMove(int32_t y) { m_surfaceLayout.imgSplitter_MouseMove(y); }
    void imgSplitter_MouseUp() { m_surfaceLayout.imgSplitter_MouseUp(); }

    // --- texts and look ---
    const SurfaceTexts& surfaceTexts() const { return m_language.texts(); }
    QString keptText(int32_t number) const { return m_language.keptText(number); }
    const QString& jaWort() const { return m_language.jaWort(); }
    void comLanguage_Click(int index) { m_language.comLanguage_Click(index); }

    // --- the form view ---
    void setFormView(const model::FormViewControls& controls) { m_formView.setFormView(controls); }
    void picFormular_Paint() { m_formView.picFormular_Paint(); }
    void picFormular_DblClick() { m_formView.picFormular_DblClick(); }
    void scrFormHor_Change(int value, int event) { m_formView.scrFormHor_Change(value, event); }
    void scrFormScroll_Change(int value, int event) { m_formView.scrFormScroll_Change(value, event); }
    void TabGraf_Click(int tab) { m_formView.TabGraf_Click(tab); }
    int16_t grafTab() const { return m_formView.grafTab(); }
    /// The sketch picture of the third graph tab (null: none).
    const QImage& skizze() const { return m_picSkizze; }
    void picFormular_MouseUp(int32_t x, int32_t y, bool leftButton, bool modifier, bool sizingPointer)
    {
        m_formView.picFormular_MouseUp(x, y, leftButton, modifier, sizingPointer);
    }
    void picFormular_MouseMove(int32_t x, int32_t y) { m_formView.picFormular_MouseMove(x, y); }
    bool designerOn() const { return m_formView.designerOn(); }
    bool splitterBarShown() const { return m_layout.rect(QStringLiteral("picSplitter")).visible; }
    const QList<QStringList>& designerRows() const { return m_formView.designerRows(); }
    QString designerX() const { return m_formView.designerX(); }
    QString designerY() const { return m_formView.designerY(); }
    void btnTestText_Click() { m_formView.btnTestText_Click(); }
    void btnPos_Click() { m_formView.btnPos_Click(); }
    void txtNoDesigner_Click() { m_formView.txtNoDesigner_Click(); }
    void frmDesigner_MouseDown() { m_formView.frmDesigner_MouseDown(); }

    // --- attachments ---
    const AttachmentBar& attachmentBar() const { return m_anhang; }
    int16_t anzAnhang() const { return m_nAnzAnhang; }
    bool attachmentLabelShown() const { return m_bLblAnhang; }
    QString attachmentLabel() const { return m_sLblAnhang; }
    bool attachmentsEnabled() const { return m_bAnlagenAn; }
    /// Click on the toolbar's button (its key).
    void toolbarAnhang_ButtonClick(const QString& key);
    /// A mouse button pressed on the toolbar (right: the link menus).
    void toolbarAnhang_MouseDown(bool rightButton);
    /// An entry of the attachment menu chosen (by its key and text).
    void toolbarAnhang_ButtonMenuClick(const QString& key, const QString& text);
    void mnuDMSinsert_Click();
    void mnuFileUploadinsert_Click();
    /// An entry of the view menu (0 to 5) chosen.
    void mnuSicht_Click(int index);
    const AttachmentBar::ViewMenu& viewMenu() const { return m_viewMenu; }
    const QString& anhang() const { return m_sAnhang; }
    /// "Add Document" and the view menu's "Delete" are offered.
    bool dokumentMenusEnabled() const { return m_bDokMenusAn; }
    /// The preview in place of the form view, and its file.
    bool vorschau() const { return m_bVorschau; }
    const QString& vorschauPfad() const { return m_sVorschauPfad; }
    /// The drawing viewer's controls while a drawing is previewed through
    /// them (closed otherwise: the surface shows its own preview).
    const DrawingAttachmentViewer& drawingViewer() const { return m_drawingViewer; }
    void btnVorschauClose_Click();
    /// Opens the drawing window view-only on a file, modally; returns when
    /// that window is gone. Installed by the library that has the window;
    /// without one "Full Screen View" shows the surface's own full view.
    using DrawingWindowOpener = void (*)(const QString& path);
    static void setDrawingWindowOpener(DrawingWindowOpener opener);
    /// Text change of the enclosure box.
    void txtAnlagen_Change(const QString& text);
    /// The CAD control's generic object event.
    void HxCAD_OCX_ObjectEvent(const QString& name, const QVariantList& params);

    // --- catalog and help requests, evaluation buttons ---
    /// The check-all lists of the evaluation buttons.
    const QStringList& pruefTexte() const { return m_vPruefTexte; }
    const QStringList& merkmalTexte() const { return m_vMerkmalTexte; }
    int16_t pruefAnzahl() const { return m_nPruefAnzahl; }
    int16_t pruefSpalte() const { return m_nPruefSpalte; }
    int16_t herkunft() const { return m_nHerkunft; }
    void setHerkunft(int16_t n) { m_nHerkunft = n; }
    /// The article catalog of the characteristics dialog (frmMerk).
    void ArtikelKat(int16_t nHerkunft, const QString& txtArtNr, const QString& txtArtBez, const QString& txtVersion);
    /// The cavity analysis dialog's catalog request.
    void FUKata();
    /// Dialogs of other parts of the library that the evaluation buttons
    /// and catalog requests open. A missing one is "not available".
    struct Dialogs {
        /// Sketch file to insert from the preset name: the file name, empty
        /// when cancelled (the file-open dialog when not set).
        std::function<QString(const QString& preset)> skizze;
    };
    Dialogs dialogs;

    /// The open report, or null.
    model::Bericht* bericht() const;
    model::BerichtstypEngine& typeEngine() { return *m_typ; }
    /// The parts of the control, each owning its state and its member rows.
    FormView& formView() { return m_formView; }
    FullPageView& fullPageView() { return m_fullPage; }
    SurfaceLayout& surfaceLayout() { return m_surfaceLayout; }
    SurfaceLanguage& surfaceLanguage() { return m_language; }
    ReportPrinting& printing() { return m_printing; }
    ControlCommands& commands() { return m_commands; }
    model::ReportFileEngine& fileEngine() { return *m_file; }
    /// Whether the open report is locked as a whole: set by opening a
    /// report, by Lock and Unlock, cleared with the report.
    bool reportLocked() const;
    HostWait& hostWait() { return m_wait; }
    const HostVersionGate& hostVersion() const { return m_version; }
    /// The control has a host identity for DoWork.
    bool hasHostIdentity() const;

    /// Raises VarCommand and performs the wait that follows the code.
    /// False when the user abandoned the wait.
    bool raiseCommand(int16_t nNr, const QString& sStr, WaitForm form);
    bool raiseCommand(int16_t nNr, const QString& sStr) { return raiseCommand(nNr, sStr, waitFormOf(nNr)); }

    /// Locks editing (true) or unlocks it. The enabled states of mask,
    /// language box, attachment bar and enclosure box are captured when the
    /// lock begins and given back by the first unlock.
    void SetEditLock(bool bLock);
    /// The surface elements SetEditLock switches, as far as the control has them.
    struct EditSurface {
        bool maskEnabled = true;
        bool languageEnabled = true;
        bool attachmentBarEnabled = true;
        bool enclosureEnabled = true;
    };
    const EditSurface& editSurface() const { return m_surface; }
    /// Sets the surface's states directly (a disabled box before a lock).
    void setEditSurface(const EditSurface& s);

    // --- auto-save ---
    bool autoSaveOn() const { return m_bAutoSave; }
    int32_t autoSaveMinutes() const { return m_nAutoSaveMinuten; }
    /// Interval of the auto-save timer in ms; 0 while it is off.
    int autoSaveInterval() const;
    int32_t autoSaveTicks() const { return m_nAutoSaveTicks; }
    bool autoSaveLabelShown() const { return m_bLblAuto; }
    /// The label is drawn bold while an auto-save is being written.
    bool autoSaveLabelBold() const { return m_bLblAutoBold; }
    /// One tick of the auto-save timer (Timer1).
    void Timer1_Timer();
    /// The auto-save file of the open report.
    QString AutoSaveFile() const;
    /// The restore offer at the start of work; true when nothing was restored.
    bool RestoreAutoSave();
    /// The measured-value dialog's last values for the next auto-save.
    void setAutoSaveWerte(const QString& s) { m_sAutoSaveWerte = s; }

    // --- the mask control's events ---

    /// Handles one event of the mask control (arguments by reference: the
    /// mask reads back what a handler writes). Unknown names do nothing.
    void maskEvent(const QString& name, com::Args& args);

    /// The evaluation fields of the logic-1 (VDA 2.3) and logic-2 (VDA 2.2)
    /// report types: exclusive yes/no groups, case twins, material sheet.
    void BewertungsFelderVDA23(const QString& sWert, const QString& sSym);
    void BewertungsFelderVDA22(const QString& sWert, const QString& sSym);

    // --- state the host may look at ---
    /// The mask control object when the control created it by ProgID.
    com::ComObject* maskObject() const;
    int16_t teilBerichtInWork() const { return m_nTeilBericht; }
    const QString& lbnrOld() const { return m_sLbnrOld; }
    const QString& aktFeldSym() const { return m_sAktFeldSym; }
    bool lastAreaLocked() const { return m_bLastAreaLocked; }
    /// The update panel of the form-server exchange is shown.
    bool updatePanelShown() const { return m_bUpdatePanel; }
    /// The caption of that panel (the note of an accepted type update).
    const QString& updatePanelCaption() const { return m_sUpdateCaption; }
    /// The AUSWERTUNG= symbol list of the Excel schema, as a host line would set it.
    void setAuswertung(const QString& s) { m_schemata.setAuswertung(s); }
    /// The characteristics dialog of the article catalog request, as far as
    /// the host's answer fills it.
    struct ArtikelDialog {
        QString txtArtNr, txtArtBez, txtVersion;
    };
    /// While set, SetFeldValue fills that dialog instead of the report.
    void setArtikelKatalog(ArtikelDialog* dialog) { m_artikelDialog = dialog; }

    /// The IQS import and export to use (not owned; null: not available).
    /// Every control starts with the library's own (installIqsExchange).
    void setIqsExchange(IIqsExchange* exchange) { m_iqs = exchange; }
    /// Where the attachments of IQS archive imports are kept.
    static QString iqsAttachmentFolder();

    /// The sketch file of the open report and the picture the sketch box
    /// shows (null: an empty box); sketchChanged tells the box to repaint.
    const QString& skizzePfad() const { return m_sSkizzePfad; }
    const QImage& skizzeBild() const { return m_skizzeBild; }

    bool closed() const { return m_bGeschlossen; }
    bool mayLock() const;
    bool mayUnlock() const;
    const QString& userLogin() const { return m_sUserLogin; }
    const QString& userName() const { return m_sUserName; }
    const QString& department() const { return m_sDepartment; }
    const QString& symDaten(int n) const { return m_sSymDaten[n - 1]; }
    /// Settings that AddInst read from the host's string.
    bool printSaves() const { return m_bSpeichernBeimDruck; }
    const QString& schwellWert() const { return m_sSchwellWert; }
    bool reportVersions() const { return m_bBerichtVersionen; }
    const QString& startVersion() const { return m_sStartVersion; }
    const QString& versionStep() const { return m_sVersionSchritt; }
    int16_t formularUpdateMode() const { return m_nFormularUpdateMode; }
    /// The title-line symbol and the label of one variable, from the
    /// host's symbol lists (AddSymData 7, 3 and 4).
    QString KopfSymbol(const QString& sSym) const;
    QString QuellLabel(const QString& sSym) const;
    /// Maps a server path to one below the data folder (in place).
    static void PfadAnpassen(QString& sPfad);
    bool behaviourFlag(int iMode) const;

    // --- the form view and its full-page view ---

    double zoom10() const { return m_formView.zoom10(); }
    /// The surface sets the top of the splitter bar (see FormView).
    void setPicSplitterTop(double twips) { m_formView.setPicSplitterTop(twips); }
    printform::frmVollBild* frmvoll() const { return m_fullPage.frmvoll(); }
    /// The header text block of the strip PaSpec (columns layout, on its
    /// own picture); null before set-up and after the report closed.
    foundation::DisplayText* headerBlock() const { return m_paSpec.get(); }
    /// The output languages of the open report and the selected one (-1: none).
    QStringList outputLanguages() const;
    int outputLanguage() const;

signals:
    /// A popup menu of the surface is to be shown now ("mnuAnsicht",
    /// "mnuDMS", "mnuFileUpload"); the widget shows it modally and reports
    /// the chosen entry before it returns.
    void popupMenu(const QString& menu);
    /// The form view picture is to be repainted.
    void formPictureChanged();
    /// The full view of the previewed attachment is asked for.
    void fullViewRequested(const QString& path);
    /// The progress bar of the control (bar range, value; hidden when visible is false).
    void progressChanged(bool visible, int value);
    /// The import progress bar (ImportPrgbar) changed: see importProgress().
    void importProgressChanged();
    /// Something its surface shows changed (report, auto-save label, edit lock).
    void surfaceChanged();
    /// The sketch box shows another picture (skizzeBild) or none.
    void sketchChanged();

private:
    friend struct MeasuredValuesAccess;  // tests and the demo open the entry window directly
    friend struct AnalysisAccess;        // tests and the demo run the analyses directly
    class BerichtHost;
    class FileHost;
    class LanguageList;
    class ExchangeHost;
    friend class BerichtHost;
    friend class FileHost;

    /// SendMessWerte, with the characters the file's code page lacks
    /// stored as their markers or refused.
    void saveReportFile(const QString& sFile, bool bMitMarkern);

    void construct();
    void LoadSyntaxFiles();
    /// Reads the schema file `name` of the library folder into AddSchema,
    /// after the header line; with bKommentare the "#" lines are passed on.
    void LeseSchemaDatei(const QString& name, const QString& kopf, bool bKommentare);
    /// Reads "messprotokol.txt" line by line into AddMessProtokoll unless
    /// its "<ENDE>" line has been read.
    void LeseMessProtokolle();
    void ShowFormControls(bool bVisible);
    void CloseBericht();
    void ReleaseObjects();
    void raise(com::DispId id, com::Args& args) { fireEvent(id, args); }
    void raise(com::DispId id) { fireEvent(id); }
    void raiseEnde() { raise(events::ende); }
    void FinishReport();
    void QuitReport();
    [[noreturn]] void notAvailable(const char* member) const;
    void writeAutoSave();
    void mergeDialogValues();
    void applyFlag(const QString& strFlag, int16_t iMode);

    // mask data events
    model::Zarp* openZarp() const;
    void onSendData(const QString& sStr);
    void onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr);
    /// Runs `edit` on line nRow of part report nPart (tb), then lets a
    /// passing evaluation that the edit left over a value now outside the
    /// tolerance fail, in the line and in the mask's grid.
    void editJudgedLine(model::TeilBericht& tb, int16_t nPart, int16_t nRow, const std::function<void()>& edit);
    void MessmittelZeileAnlegen(const QString& sArtNr);
    void onReBind(int16_t nBereich);
    void onTabClick(int16_t nIndex) { m_formView.onTabClick(nIndex); }
    void onChangeFeld(const QString& sStr, const QString& sSym);
    void SkizzeAnzeigen(const QString& sPfad);
    void onDeleteRow(int16_t nRow, bool nMode, const QString& strPosNr);
    void onGridSpalteSym(int16_t col, int16_t aktgrid, const QString& sym, int16_t Mode);
    void onCheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp);
    void SetBereichsMenue(int16_t iIndex, bool bGesperrt);
    void onBlock(int16_t iIndex, int16_t iMode);
    void stampAreaFields(int16_t iIndex);
    /// The value an automatic field group stamps for its trigger word
    /// ("userlogin", "username", "department", "date"); none for others.
    std::optional<QString> autoFieldValue(const QString& trigger, const QString& date) const;
    void Volet14Ergaenzen();
    /// The full-page view's analysis button: the cavity analysis in cavity
    /// mode (report types tulvor, tulvor_neu, hxvda), else the
    /// characteristic analysis.
    void frmvoll_nesteranalyse();
    /// The characteristic analysis of the part report the form view shows:
    /// the dialog, then its marks into the grid.
    void MerkmalAnalyse();
    /// The cavity analysis of that part report: one row per characteristic
    /// and cavity, ratings back into the cavity cells and summary columns.
    void NesterAnalyse();
    /// The accepted rows of a cavity analysis into grid n.
    void writeBackCavities(int16_t n, bool customer);
    /// The analysis dialog's defect-type catalog request.
    void frmAnalyse_FUKata() { FUKata(); }
    /// The part report number of the form view and the part report.
    int16_t analysisPart() const;
    // report commands
    friend class ControlCommands;
    ControlCommands m_commands{*this};
    void runCommand(int16_t nNr) { m_commands.runCommand(nNr); }
    bool sendKatFelder() { return m_commands.sendKatFelder(); }
    QString historyEntry(int16_t nKind, const QString& sRemark) const { return m_commands.historyEntry(nKind, sRemark); }
    void ReklamationAnlegen() { m_commands.ReklamationAnlegen(); }
    void SetFeldPaar(const QString& sSym, const QString& sWert, bool bNurZwilling);
    bool MaterialblattFrei();
    void MandantenUmbuchen() { m_commands.MandantenUmbuchen(); }
    void IqsImportExport();
    void iqsImport(int16_t nTeilBericht);
    void iqsExport();
    void IqsImport(const QString& sFile, int16_t nTeilBericht, const QString& sFolder);
    void IqsExport(const QString& sFile);
    void PrintReport() { m_printing.PrintReport(); }

    std::unique_ptr<MaskAdapter> m_ownMask;
    // --- import dialog choices kept for the next dialog ---
    QString m_sSchemaWahl;          ///< import schema chosen last
    QString m_sTeilberichtImport;   ///< target part report of the file imports
    bool m_bExcelUebernahme = false;
    // --- the characteristic take-over (check list frmMerkKopie) ---
    void ExcelUebernahme();
    void MerkmalExport(const QString& sKopf);
    // --- the Excel import ---
    class ExcelImportMaske;
    class ExcelBerichteHost;
    /// Clears the mask (with its events) and empties the open report.
    void ClearBericht();
    /// The batch import of the open workbook by schema nSchema: one report
    /// per row between its start and end markers, each sent to the host.
    bool ExcelImportBerichte(int16_t nSchema, const platform::office::Workbook& mappe);
    ImportFortschritt m_importFortschritt;
    QString m_sExcelVorlage;      ///< export template of a dvi_new batch import
    QString m_sExcelExportPfad;   ///< its export folder, with a closing "\"
    int16_t m_nExcelTeilbericht = 0;  ///< part report of the last table entry imported
    int16_t m_nExcelZeile = 0;        ///< the next line number it left
    /// The import of a chosen file by its own extension.
    void importVerzweigen(const QString& sPfad, const QString& sZiel);
    // --- drawing imports (forwarded to import::CadImport) ---
    class CadHost;
    friend class CadHost;
    void ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode);
    void ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild);
    void ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht);
    void ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode);
    /// Asks to save unsaved changes, then opens the report file.
    void berichtDateiOeffnen(const QString& sPfad);

    model::IMaskControl* m_mask = nullptr;
    IMenueControl* m_menue = nullptr;
    std::unique_ptr<BerichtHost> m_typHost;
    std::unique_ptr<FileHost> m_fileHost;
    std::unique_ptr<LanguageList> m_languages;
    std::unique_ptr<model::BerichtstypEngine> m_typ;
    std::unique_ptr<model::ReportFileEngine> m_file;
    std::shared_ptr<foundation::DisplayText> m_paSpec;
    std::unique_ptr<QTimer> m_timer1;
    HostWait m_wait;
    HostVersionGate m_version;

    // host, user and behaviour flags
    bool m_bFormularOK = false;
    QString m_sUserLogin, m_sUserName, m_sDepartment;
    QString m_sMaxVersionNr;
    bool m_bRufAktiv = false;
    QString m_sRufDefinition;
    bool m_bAnlagenAn = false, m_bEtiketten = false, m_bAutoId = false, m_bSendKatFelder = false;
    bool m_bArtikelSucheHost = false, m_bMD5Pruefung = false, m_bDatumSetzen = false, m_bMailOthers = false;
    int16_t m_nFormularUpdateMode = 0;
    QString m_sExcelImportiert;
    bool m_bExcelImportiert = false;
    bool m_bAdoAccess = false, m_bSteuerung = false;
    QString m_sInfoText;
    int16_t m_nMaxFehler = 0;
    bool m_bUnixMode = false;
    QString m_sSymDaten[7];
    bool m_bMerkmalLineal = false;
    bool m_bWartenFertig = false;
    QString m_sAktFeldSym;
    QString m_sPathName;
    QStringList m_sExcelExportDaten{QString()};
    QStringList m_sAnalyseZeilen{QString()};  // rows the analysis dialog handed back
    values::frmAnalyse* m_frmAnalyse = nullptr;  // the analysis dialog while it is open
    int16_t m_iAnalyseOption = 0;               // its filter, remembered for the next analysis

    // report state
    bool m_bLaden = false;
    bool m_bGeschlossen = false;
    bool m_bTeileliste = false;
    bool m_bLastAreaLocked = false;
    int16_t m_nFormZeile = 0;
    bool m_bFormControls = false;
    /// The maker's CAD control, created by its class name at start (the
    /// program registers none: the drawing files then take the imports
    /// through the drawing window).
    bool m_bCADControl = false;
    std::shared_ptr<com::ComObject> m_cad;  // HxCAD_OCX1
    int16_t m_nCADViewObjekt = -1;
    bool m_bTerminated = false;
    bool m_bCounted = false;

    // edit lock
    EditSurface m_surface;
    EditSurface m_beforeLock;
    bool m_bOwnLock = false;  // this control holds the edit lock

    // auto-save
    bool m_bAutoSave = false;
    int32_t m_nAutoSaveMinuten = 0;
    int32_t m_nAutoSaveTicks = 0;
    QString m_sAutoSaveWerte;
    QString m_sLastAutoSave;
    bool m_bLblAuto = false;
    bool m_bLblAutoBold = false;
    QString m_sSchwellWert;  // threshold of the automatic comparison (settings item 31)

    // mask data, host access and report commands
    bool m_bBerTypLaeuft = false;
    bool m_bNichtZeichnen = false;
    int16_t m_nTeilBericht = 0;
    QString m_sSkizzePfad;
    QImage m_picSkizze;   // the sketch loaded last
    QImage m_skizzeBild;  // what the sketch box shows
    int16_t m_nAnzAnhang = 0;
    bool m_bCADZeilenLoeschen = false;
    int m_nBar = 0;
    bool m_bBarVisible = false;
    int16_t m_nZeilenNr = 0;
    std::optional<QStringList> m_sGridZeilen;
    std::optional<QStringList> m_sSymPuffer, m_sWertPuffer;
    ArtikelDialog* m_artikelDialog = nullptr;
    IIqsExchange* m_iqs = nullptr;
    std::unique_ptr<IIqsExchange> m_ownIqs;
    void installIqsExchange();
    bool m_bXmlModus = false;
    QString m_sMerkBez, m_sMerkTyp, m_sMerkProp;
    QString m_sLbnrOld, m_sLbnrNew;
    bool m_bVorschau = false;
    bool m_bBerichtVersionen = false;
    QString m_sStartVersion, m_sVersionSchritt;

    // measured values of the current characteristic (entry window)
    /// Opens the entry window for row nRow of grid nGrid (cell column nCol,
    /// its value string sText; empty for the check-all request) and returns
    /// the value string to put into the cell.
    QString ShowMeasuredValues(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sText);
    void frmwert_InitMerk(int16_t& nRow);
    void frmwert_AutoSaveData(QString& wert);
    values::frmZarpWerte* m_frmwert = nullptr;  // the open entry window
    int16_t m_nWerteTeil = 0;
    bool m_bNavKonstant = false;
    // the check-all lists the evaluation buttons fill (one empty slot at the end)
    QStringList m_vPruefTexte{QString()};
    QStringList m_vMerkmalTexte{QString()};

    // the surface and its form view: the geometry the parts share, then the parts
    friend class FormView;
    friend class FullPageView;
    friend class SurfaceLayout;
    friend class SurfaceLanguage;
    friend class ReportPrinting;
    void LayoutPass() { m_surfaceLayout.LayoutPass(); }
    ControlLayout m_layout;
    SurfaceLayout m_surfaceLayout{*this, m_layout};
    SurfaceLanguage m_language{*this};
    FormView m_formView{*this, m_layout};
    FullPageView m_fullPage{*this, m_formView};
    ReportPrinting m_printing{*this};
    bool m_bGrafikAn = false;
    com::SurfaceSlot<ZarpMess> m_surfaceSlot;

    // attachments and viewer
    void AnhangDialog();
    void AnhangLoeschen(const QString& sPfad);
    void AnhangOeffnen(const QString& sPfad);
    void updateAttachmentLabel();
    void addAttachmentEntry(const QString& attachment, const QString& shown);
    void NormalView();
    void CADImportAnhang(const QString& sPfad);
    /// The part report that a drawing attachment is stamped into; empty
    /// when the report has none for it.
    QString stempelTeilbericht(const QString& sPfad) const;
    void ZoomAktRow(int16_t row);
    static bool previewable(const QString& path);
    void CADVollbild();
    AttachmentBar m_anhang;
    DrawingAttachmentViewer m_drawingViewer;
    AttachmentBar::ViewMenu m_viewMenu;
    QString m_sAnhang;
    QString m_sVorschauPfad;
    bool m_bCADImportWahl = false;
    bool m_bDokMenusAn = true;  // "Add Document" and "Delete" (off while the report is locked)
    bool m_bLblAnhang = false;
    QString m_sLblAnhang;

    // catalog and help requests, evaluation buttons
    bool guardSync();
    void releaseSyncForPlainHost();
    void announceHerkunft(int16_t nHerkunft);
    void raiseKatAufruf(const QString& sKat, const QString& sSym, const QString& sStr, int16_t nMode, int16_t nNr = 0, int16_t nRow = 0,
                        int16_t nCol = 0);
    void SkizzeEinfuegen(const QString& sSym, const QString& sStr);
    void onKataDB(const QString& sKat, const QString& sSym, const QString& sStr);
    void onGetHelp(const QString& sSym, int16_t nGrid);
    void onSaveMerk();
    void onButClick(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, const QString& sHxTyp, const QString& sKatName);
    QString FormatDialog(const QString& sText);
    int16_t m_nHerkunft = 0;
    bool m_bHerkunftGemeldet = false;
    bool m_bKataDBLaeuft = false;
    bool m_bArtikelKatLaeuft = false;
    int16_t m_nPruefAnzahl = 0;
    int16_t m_nPruefSpalte = 0;

    // form-server exchange
    std::unique_ptr<ExchangeHost> m_exchangeHost;
    std::unique_ptr<model::FormServerExchange> m_exchange;
    bool m_bUpdatePanel = false;
    QString m_sUpdateCaption;

    bool m_bSpeichernBeimDruck = false;  // settings item 19: save the report before printing

    // definition files: this control's own measuring-protocol types
    model::MessProtokollDefinitionen m_messProtokolle;
    // and its Excel exchange schemas
    model::ExcelSchemaReader m_schemata;

    // the IMDS hand-over's waiting window while it exists (m_frmWarten)
    std::unique_ptr<dialogs::frmWaiting> m_frmWarten;

    // the HTML file list of a mail: files, then one empty slot
    QStringList m_aHtmlDateien{QString()};
    /// Ends a failed host export: message 2287 with the reason, editing unlocked.
    bool exportFehler(const QString& reason);
    /// Deletes what a mail leaves in the temporary folder.
    void mailAufraeumen(const QString& path);
    /// The report's attachment files for a mail: missing and unreadable
    /// ones reported and left out, the rest confirmed by the user.
    QStringList berichtsAnlagen();

    // the wizard's last choice
    int16_t m_iAssistentWahl = 0;
    // the test-plan exchange's last choices
    TestplanWahl m_testplan;
    /// The wizard's branches that other parts of the library build.
    void runAssistentWahl(int16_t wahl);
    /// Unsaved changes are saved first when the user says so; false when
    /// mandatory fields are empty and nothing may go on.
    bool saveChangesFirst();
    void AssistentTestplaene(const QString& sDaten);
    void AssistentExport();

    // the export dispatcher's choices, kept for the next export dialog
    int16_t m_iExportOption = 0;      ///< 1 mail, 2 part report, 3 EDS, 4 file
    QString m_sHtmlPfad;              ///< target of the part-report export
    QString m_sExportPfad;            ///< target of the file export
    int16_t m_iExportTeilbericht = 0; ///< part report chosen (from 1)
    QString m_sExportTeilbericht;     ///< its entry's text
    QString m_sMailDatei;             ///< file name of the last mail attachment in the temporary folder
    void exportMail();
    void exportTeilbericht();
    void exportDatei();
    /// The report file (or its XML twin) written to path; false after the writer's message.
    bool berichtDatei(const QString& path, bool xml);
};

}  // namespace zarp::control
