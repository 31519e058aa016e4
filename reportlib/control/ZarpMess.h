#pragma once

#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/SurfaceSlot.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/MaskEventTable.h"
#include "reportlib/control/ControlPartsFwd.h"
#include "reportlib/control/ZarpMessIds.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace zarp::model {
class Bericht;
class Zarp;
class BerichtstypEngine;
class IMaskControl;
class IPrintForm;
class ReportFileEngine;
}  // namespace zarp::model

namespace zarp::foundation {
class DisplayText;
}

namespace zarp::control {

class IMenueControl;
class MaskAdapter;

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
///
/// Concerns of their own are parts with their own state (ControlParts.h);
/// the control forwards to them where its surface or a host calls it.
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
    /// The XML document the writer fills in XML mode (xmlprop, SendMessWerte)
    /// and xmlsave adds to: one the host made as "MSXML2.DOMDocument", with
    /// its root element, and stores itself.
    vb::Variant xmldom;
    int16_t m_iOption = 0;
    void setXmldomObject(vb::Variant::ObjectRef o) { xmldom = vb::Variant(std::move(o)); }

    // --- members in the order of the interface ---
    QString GetDefWahlKopf(const QString& strMode);
    void SetFormularUpdateMode(int16_t nTyp);
    void SetMaxVersionNr(QString strVersion);
    void ServerFormularOK_Event();
    void ServerVersionValue_Event(const QString& strVersion);
    QString ZarpSymValue(const QString& strSym);
    void SetFlag_Event(const QString& strFlag, int16_t iMode);
    void ServerVersion_Event();
    void ServerFinish_Event();
    void Set_Language_Event(const QString& sStr);
    void Norm_Toleranzen_Event(const QString& sStr);
    void SetFeldValue(const QString& strSym, const QString& strText);
    void FormData_Event(const QString& sStr);
    void SetRights_Event(const QString& strRights);
    void IQS_Daten_Event(const QString& sStr);
    QString get_merkmal_wert(int16_t TeilberichtNr, int16_t zeile);
    void SetGridValue_Event(const QString& wert);
    void SetSymValue_Event(const QString& wert);
    void HIST_event(const QString& musswert);
    vb::Variant setReadOnly(const QString& strSym, bool nMode);
    void ReadOnly_Event();
    void ESC_event();
    void setXmlprop(bool value);
    bool xmlprop();
    void setZarpwinapp(bool value);
    void setAdoaccess(bool value);
    bool adoaccess() const { return m_host.bAdoAccess; }
    bool vmsdialog_changef7();
    void setVmsdialog_Funktionstaste(int16_t value);
    void setVmsdialog_toolbar(const QString& value);
    void setVmsdialog_steuerung(bool value);
    bool vmsdialog_steuerung() const { return m_host.bSteuerung; }
    void setProps(const QString& value);
    void setId(const QString& value);
    QString getMerkmalLineal() const { return m_host.bMerkmalLineal ? QStringLiteral("1") : QString(); }
    QString SymString();
    void setClientInstallPath(const QString& value);
    void DisplayPropertys();
    void vmsdialog_zarpwinappquit();
    /// The per-user settings as the twelve key=value entries of the settings list.
    QString GetInst() const;
    /// Takes the per-user values back without their keys (nothing is stored).
    void AddInst_User(const QString& sStr);
    void AddInst(const QString& sStr);
    void setPathName(const QString& value);
    QString PathName() const { return m_host.sPathName; }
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
    /// Pages of the open report's print forms 0 to n of the current print
    /// language (a form without pages counts as one): the pages printed
    /// before form n + 1 when the report numbers its pages over all forms.
    int16_t CountPagesBefore(int16_t n) const;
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
    void setInfoText(const QString& value);
    void setMaxFehler(int16_t value);
    bool NewZarp();
    void Clear();
    void setUser(const QString& value);
    void setUnixMode(bool value);
    void DoPruef();
    void AddPaSpec(const QString& sStr);
    /// The header strip is painted: its call-log line.
    void PaSpec_Paint();
    void UserControl_Terminate();
    void Sync();
    void SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr);
    void xmlsave(const QString& sStr);
    bool xmllesen(const QString& sFile);
    void SetFeldFocus(const QString& sSym);
    void SetFeld(const QString& sSym, const QString& sStr);
    void vmsDialog_SendData(const QString& sStr);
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

    // --- the C++ side for an in-process host and for tests ---
    /// The control's surface widget for a host window (created once), as
    /// the widget library installed it; none without one.
    QWidget* surfaceWidget(QWidget* parent) override { return m_surfaceSlot.widget(*this, parent); }
    /// The mask control's own widget, when the mask brings one.
    QWidget* maskWidget(QWidget* parent);

    /// The open report, or null.
    model::Bericht* bericht() const;
    model::BerichtstypEngine& typeEngine() { return *m_typ; }
    model::ReportFileEngine& fileEngine() { return *m_file; }
    /// Whether the open report is locked as a whole: set by opening a
    /// report, by Lock and Unlock, cleared with the report.
    bool reportLocked() const;
    HostWait& hostWait() { return m_wait; }
    const HostVersionGate& hostVersion() const { return m_version; }
    /// The control has a host identity for DoWork.
    bool hasHostIdentity() const;

    /// Raises VarCommand and performs the wait that follows the code.
    void raiseCommand(int16_t nNr, const QString& sStr, WaitForm form);
    void raiseCommand(int16_t nNr, const QString& sStr) { raiseCommand(nNr, sStr, waitFormOf(nNr)); }

    /// Locks editing (true) or unlocks it: see EditLock.
    void SetEditLock(bool bLock);
    EditLock& editLock();
    const EditLock& editLock() const;

    // --- the parts of the control (ControlParts), each with its own state ---
    const ControlLayout& layout() const;
    bool splitterBarShown() const;
    bool attachmentsEnabled() const { return m_host.bAnlagenAn; }
    FormView& formView();
    FullPageView& fullPageView();
    SurfaceLayout& surfaceLayout();
    SurfaceLanguage& surfaceLanguage();
    ReportPrinting& printing();
    ControlCommands& commands();
    const model::MessProtokollDefinitionen& messProtokolle() const;
    exchange::ImportExchange& imports();
    exchange::ExportExchange& exports();
    exchange::ExcelExchange& excel();
    const exchange::ExcelExchange& excel() const;
    exchange::WordExchange& word();
    exchange::ImdsExchange& imds();
    AutoSave& autoSave();
    const AutoSave& autoSave() const;
    MeasuredValues& measuredValues();
    const MeasuredValues& measuredValues() const;
    Evaluation& evaluation();
    CharacteristicAnalysis& analysis();
    const CharacteristicAnalysis& analysis() const;
    Attachments& attachments();
    exchange::Wizard& wizard();
    exchange::TestplanExchange& testplan();
    const exchange::TestplanExchange& testplan() const;
    exchange::CharacteristicTakeOver& takeOver();
    exchange::IqsCommand& iqsCommand();
    const Attachments& attachments() const;
    /// A report file is being loaded (LoadMessWerte): its end shows the
    /// surface anew, and nothing needs showing before.
    bool loadingFile() const { return m_nLadeTiefe > 0; }
    MaskData& maskData();
    CatalogRequests& catalog();
    Sketch& sketch();
    const Sketch& sketch() const;

    // --- the mask control's events ---
    /// Handles one event of the mask control by its row in the mask-event
    /// table (arguments by reference: the mask reads back what a handler
    /// writes). Unknown names do nothing.
    void maskEvent(const QString& name, com::Args& args);

    // --- state the host may look at ---
    /// The mask control object when the control created it by ProgID.
    com::ComObject* maskObject() const;
    int16_t teilBerichtInWork() const { return m_nTeilBericht; }
    const QString& aktFeldSym() const { return m_sAktFeldSym; }
    const exchange::FormServerPanel& formServer() const;
    bool closed() const { return m_bGeschlossen; }
    bool mayLock() const;
    bool mayUnlock() const;
    /// What the host told the control; its members are the only writer.
    const HostSettings& hostSettings() const { return m_host; }
    /// The title-line symbol and the label of one variable, from the
    /// host's symbol lists (AddSymData 7, 3 and 4).
    QString KopfSymbol(const QString& sSym) const;
    QString QuellLabel(const QString& sSym) const;
    /// Maps a server path to one below the data folder (in place).
    static void PfadAnpassen(QString& sPfad);
    bool behaviourFlag(int iMode) const;

    /// The header text block of the strip PaSpec (columns layout, on its
    /// own picture); null before set-up and after the report closed.
    foundation::DisplayText* headerBlock() const { return m_paSpec.get(); }
    /// The screen form sheet the set-up made.
    const model::IPrintForm* ownSheet() const { return m_ownSheet.get(); }
    /// The control's own font (face and size in points): the set-up makes
    /// it Arial 8; before it no face is named, and the surface keeps the
    /// platform's.
    struct ControlFont {
        QString name;
        int size = 0;
    };
    const ControlFont& controlFont() const { return m_font; }
    /// The output languages of the open report and the selected one (-1: none).
    QStringList outputLanguages() const;
    int outputLanguage() const;
    /// What the control, its parts and its engines ask the user through: the
    /// control, created by its ProgID, is where the prompter is chosen.
    platform::Prompter& prompter() const { return m_prompter; }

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
    /// The import progress bar (ImportPrgbar) changed: see imports().progress().
    void importProgressChanged();
    /// Something its surface shows changed (report, auto-save label, edit lock).
    void surfaceChanged();
    /// The sketch box shows another picture (skizzeBild) or none.
    void sketchChanged();

private:
    class BerichtHost;
    class FileHost;
    class LanguageList;
    /// The roles in which the parts see this control (ControlRoles.h), see ZarpMessHosts.h.
    class Context;
    Context& makeContext();

    /// Declared before the parts, which may ask through it while they are built.
    platform::Prompter& m_prompter = platform::Prompter::installed();

    /// SendMessWerte, with the characters the file's code page lacks
    /// stored as their markers or refused.
    void saveReportFile(const QString& sFile, bool bMitMarkern);
    /// The tree of the document in xmldom (null when it holds none).
    QDomDocument xmlDocument() const;

    void construct();
    void LoadSyntaxFiles();
    /// Reads "messprotokol.txt" line by line into AddMessProtokoll, once,
    /// at the deferred set-up, unless an "<ENDE>" line has been read.
    void LeseMessProtokolle();
    void ShowFormControls(bool bVisible);
    void CloseBericht();
    void ReleaseObjects();
    void raise(com::DispId id, com::Args& args) { fireEvent(id, args); }
    void raise(com::DispId id) { fireEvent(id); }
    void setOutputLanguageIndex(int index);
    void raiseEnde() { raise(events::ende); }
    void FinishReport();
    void QuitReport();
    [[noreturn]] void notAvailable(const char* member) const;
    void applyFlag(const QString& strFlag, int16_t iMode);

    // mask data events
    /// The mask events the control answers itself (the rest are its parts').
    static MaskEventRows<ZarpMess> maskEventRows();
    model::Zarp* openZarp() const;
    void onReBind(int16_t nBereich);
    /// The value an automatic field group stamps for its trigger word
    /// ("userlogin", "username", "department", "date"); none for others.
    std::optional<QString> autoFieldValue(const QString& trigger, const QString& date) const;

    // --- the mask, the engines and the host ---
    std::unique_ptr<MaskAdapter> m_ownMask;
    model::IMaskControl* m_mask = nullptr;
    IMenueControl* m_menue = nullptr;
    std::unique_ptr<BerichtHost> m_typHost;
    std::unique_ptr<FileHost> m_fileHost;
    std::unique_ptr<LanguageList> m_languages;
    std::unique_ptr<model::BerichtstypEngine> m_typ;
    std::unique_ptr<model::ReportFileEngine> m_file;
    std::shared_ptr<foundation::DisplayText> m_paSpec;
    /// The screen form sheet the set-up makes: the view's sheet until a
    /// report brings its own, and the one AddFormPos fills meanwhile.
    std::shared_ptr<model::IPrintForm> m_ownSheet;
    ControlFont m_font;
    HostWait m_wait;
    HostVersionGate m_version;
    HostSettings m_host;

    // --- report state ---
    bool m_bGeschlossen = false;
    bool m_bTeileliste = false;
    int16_t m_nFormZeile = 0;
    bool m_bFormControls = false;
    bool m_bTerminated = false;
    bool m_bCounted = false;
    bool m_bBerTypLaeuft = false;
    /// A report file is being loaded: the surface shows its changes once,
    /// when the load ends.
    int m_nLadeTiefe = 0;
    bool m_bGrafikAn = false;
    bool m_bXmlModus = false;
    int16_t m_nTeilBericht = 0;
    QString m_sAktFeldSym;
    QString m_sMerkBez, m_sMerkTyp, m_sMerkProp;

    // --- the parts (ControlParts.h) ---
    std::unique_ptr<Context> m_context;
    Context& m_ctx = makeContext();
    std::unique_ptr<ControlParts> m_parts;  // made in the constructor, after the context
    com::SurfaceSlot<ZarpMess> m_surfaceSlot;
};

}  // namespace zarp::control
