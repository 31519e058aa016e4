/*
 * Lets the engines and the control's parts work with the control through narrow interfaces instead
 * of the whole class. A call arrives through an interface and is passed on to the control or one
 * of its parts; the answer comes back as the return value, and news for the surface leaves as a
 * signal of the control. The adapters hold a plain reference to the control, so they see its
 * current state and it must outlive them. The language list alone keeps data of its own.
 */
#pragma once

#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IReportFileHost.h"

#include <utility>

namespace zarp::control {

/// The report control as the report-type engine and its open report see it.
class ZarpMess::BerichtHost : public model::IBerichtHost {
public:
    explicit BerichtHost(ZarpMess& c) : m_c(c) {}
    std::shared_ptr<model::IPrintForm> createPrintForm() override;
    bool formViewClosed() const override;
    // Read from the control on each call, so the engine sees the current state and not the one at
    // creation.
    bool initialised() const override { return m_c.m_bInit; }
    void LoadSyntaxFiles() override { m_c.LoadSyntaxFiles(); }
    void clearFormGeometrien() override;
    QString userLogin() const override { return m_c.hostSettings().sUserLogin; }
    QString pathName() const override { return m_c.hostSettings().sPathName; }
    bool showUpdateNotice(const QString& sBerTyp, const QString& sAlt, const QString& sNeu) override;

private:
    ZarpMess& m_c;
};

/// The output-language list of the control's status bar, as the open report
/// fills and reads it.
class ZarpMess::LanguageList : public model::ILanguageBox {
public:
    explicit LanguageList(ZarpMess& c) : m_c(c) {}
    void Clear() override
    {
        // Resets the entries and the selection but leaves text as it is; a caller that wants it
        // gone must call setText as well.
        items.clear();
        index = -1;
    }
    void AddItem(const QString& sItem) override { items << sItem; }
    int16_t ListCount() const override { return int16_t(items.size()); }
    int16_t ListIndex() const override { return index; }
    /// The text shown; an entry of that text is selected when there is one.
    void setText(const QString& sText) override
    {
        // The text is kept even when no entry matches. With the entries "D" and "E", "E" gives
        // index 1, while "F" gives -1 and is still stored; of equal entries the first is taken.
        text = sText;
        index = int16_t(items.indexOf(sText));
    }
    void setEnabled(bool bEnabled) override { m_c.m_parts->editLock.setLanguageEnabled(bEnabled); }

    QStringList items;
    QString text;
    // -1 means that no entry is selected, as after Clear or a setText without a match; otherwise a
    // position counted from 0.
    int16_t index = -1;

private:
    ZarpMess& m_c;
};

/// The report control as the report-file engine sees it.
class ZarpMess::FileHost : public model::IReportFileHost {
public:
    explicit FileHost(ZarpMess& c) : m_c(c) {}
    void SendData(const QString& sLine) override;
    void VarCommand(int16_t nNr, const QString& sStr) override;
    bool waitForHost(int16_t nNr) override;
    void ende() override { m_c.raiseEnde(); }
    void CloseBericht() override { m_c.CloseBericht(); }
    void Clear() override { m_c.Clear(); }
    // The control's NewZarp returns a bool, which Context passes on; this interface has no result,
    // so the value is dropped here.
    void NewZarp() override { m_c.NewZarp(); }
    void DoPruef() override { m_c.DoPruef(); }
    // Accepted without effect, as with the other empty bodies in this class: the engine may call
    // them but must not count on a visible change.
    void setBusy(bool) override {}
    void DoEvents() override;
    void DisplayForm() override;
    void LocFormular(int16_t nStart) override;
    /// The lock-menu re-check after a report with field rights was read.
    void CheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp) override { m_c.m_parts->maskData.onCheckFeld(sInhalt, sSym, nTyp); }
    /// The test-plan rows in the check list frmMerkKopie.
    int MerkmalCheckliste(const QStringList& kopf, QList<MerkmalWahl>& zeilen) override
    {
        return exchange::CharacteristicTakeOver::MerkmalCheckliste(kopf, zeilen);
    }
    /// Back from that list: the test-plan exchange again.
    void TestplanAnfrage(const QString& sKopfDaten) override;
    int KopierDialog(const QStringList& quelle) override;
    void Assistent() override { m_c.m_parts->wizard.run(); }
    void showProgress(bool bVisible) override { emit m_c.progressChanged(bVisible, 0); }
    // Only the third number is passed on, and visibility is sent as true each time, so a
    // setProgress after showProgress(false) reports the progress as visible again.
    void setProgress(int, int, int nValue) override { emit m_c.progressChanged(true, nValue); }
    void setAction(const QString&) override {}
    void setAnlagenText(const QString&) override {}
    void setAnlagenEnabled(bool bEnabled) override { m_c.m_parts->editLock.setEnclosureEnabled(bEnabled); }
    void setDokumentMenusEnabled(bool bEnabled) override { m_c.m_parts->attachments.setDokumentMenusEnabled(bEnabled); }
    void setGrafikPanel(bool) override {}
    void selectPrintLanguage(const QString&) override {}
    void setCoverPrintFlags(bool bUngueltig, bool bZiziGrafik) override;
    int attachmentMenuCount() const override { return bar().count(); }
    // Entries count from 1. With three entries, 1 to 3 are valid, while 0 and 4 give an empty
    // string without reaching entry().
    QString attachmentMenuKey(int nIndex) const override { return nIndex >= 1 && nIndex <= bar().count() ? bar().entry(nIndex).key : QString(); }
    QString attachmentMenuText(int nIndex) const override { return nIndex >= 1 && nIndex <= bar().count() ? bar().entry(nIndex).text : QString(); }
    void addAttachmentMenu(int, const QString& sKey, const QString& sText) override { m_c.m_parts->attachments.addReceived(sKey, sText); }
    void clearAttachmentMenu() override { m_c.m_parts->attachments.clearMenu(); }
    void setAttachmentLabel(const QString& sText) override { m_c.m_parts->attachments.setLabel(sText); }

private:
    const AttachmentBar& bar() const { return m_c.m_parts->attachments.bar(); }
    ZarpMess& m_c;
};

/// The roles in which the parts see the control; each part is handed only
/// those it uses. The control's own state is written here, on its requests.
class ZarpMess::Context : public OpenReport, public ControlSteps, public MaskRole, public HostEvents, public FormViewRole {
public:
    explicit Context(ZarpMess& c) : m_c(c) {}

    // --- OpenReport ---
    model::BerichtstypEngine& typeEngine() override { return *m_c.m_typ; }
    // Dereferenced without a test, like the type engine and the file host, so the control must
    // have created them before a part asks for them.
    model::ReportFileEngine& fileEngine() override { return *m_c.m_file; }
    model::IReportFileHost& fileHost() override { return *m_c.m_fileHost; }
    // A pointer because there may be no open report; callers must test it, as
    // FileHost::KopierDialog does.
    model::Bericht* bericht() const override { return m_c.bericht(); }
    model::Zarp* openZarp() const override { return m_c.openZarp(); }
    QString berichtstyp() const override { return m_c.berichtstyp(); }
    bool reportTypeLoading() const override { return m_c.m_bBerTypLaeuft; }
    bool reportLocked() const override { return m_c.reportLocked(); }
    bool mayLock() const override { return m_c.mayLock(); }
    bool mayUnlock() const override { return m_c.mayUnlock(); }
    int16_t teilBerichtInWork() const override { return m_c.m_nTeilBericht; }
    // Changes only the number held by the control; neither is the range checked here nor the
    // display refreshed.
    void selectTeilBericht(int16_t nTeil) override { m_c.m_nTeilBericht = nTeil; }
    QStringList outputLanguages() const override { return m_c.outputLanguages(); }
    int outputLanguage() const override { return m_c.outputLanguage(); }
    std::optional<QString> autoFieldValue(const QString& trigger, const QString& date) const override { return m_c.autoFieldValue(trigger, date); }

    // --- ControlSteps ---
    bool initialised() const override { return m_c.m_bInit; }
    int16_t InitState() const override { return m_c.InitState(); }
    void LoadSyntaxFiles() override { m_c.LoadSyntaxFiles(); }
    bool NewZarp() override { return m_c.NewZarp(); }
    void Clear() override { m_c.Clear(); }
    bool LoadMessWerte(const QString& sFile) override { return m_c.LoadMessWerte(sFile); }
    void SendMessWerte(const QString& sFile) override { m_c.SendMessWerte(sFile); }
    bool TransData(const QString& sStr) override { return m_c.TransData(sStr); }
    bool ErzeugeStr(int16_t nFile, const QString& sStr) override { return m_c.ErzeugeStr(nFile, sStr); }
    void SetEditLock(bool bLock) override { m_c.SetEditLock(bLock); }
    void DisplayPropertys() override { m_c.DisplayPropertys(); }
    // Marked noreturn, so the control's notAvailable must leave by an exception; coming back from
    // it would be undefined behaviour.
    [[noreturn]] void notAvailable(const char* member) const override { m_c.notAvailable(member); }
    void endXmlMode() override { m_c.m_bXmlModus = false; }
    int16_t importOption() const override { return m_c.m_iOption; }
    // Goes into the same m_iOption from which ImportExterneDaten prepares its dialog, so a choice
    // kept here is handed to that dialog next time.
    void keepImportOption(int16_t nOption) override { m_c.m_iOption = nOption; }

    // --- MaskRole ---
    model::IMaskControl* mask() const override { return m_c.m_mask; }
    // Null while no menu is attached; applyFlag tests the same pointer before each use.
    IMenueControl* menue() const override { return m_c.m_menue; }
    com::ComObject* maskObject() const override { return m_c.maskObject(); }
    bool lastAreaLocked() const override { return m_c.m_parts->maskData.lastAreaLocked(); }
    // A reference into the control that follows later changes, so copy the value if the former
    // symbol is still needed after the field changes.
    const QString& aktFeldSym() const override { return m_c.m_sAktFeldSym; }
    void onReBind(int16_t nBereich) override { m_c.onReBind(nBereich); }

    // --- HostEvents ---
    void raise(com::DispId id, com::Args& args) override { m_c.raise(id, args); }
    void raise(com::DispId id) override { m_c.raise(id); }
    void raiseCommand(int16_t nNr, const QString& sStr, WaitForm form) override { m_c.raiseCommand(nNr, sStr, form); }
    HostWait& hostWait() override { return m_c.m_wait; }
    HostVersionGate& hostVersionGate() override { return m_c.m_version; }
    const HostSettings& hostSettings() const override { return m_c.m_host; }
    void keepMaxVersionNr(const QString& sVersion) override { m_c.m_host.sMaxVersionNr = sVersion; }
    bool syncing() const override { return m_c.m_bSync; }
    // Tests and sets in one step. With m_bSync false the call returns true and leaves the flag
    // set; a second call before closeSyncStep returns false. Only the caller that got true owns
    // the step and should close it, since closing doesn't count openings.
    bool openSyncStep() override { return !std::exchange(m_c.m_bSync, true); }
    void closeSyncStep() override { m_c.m_bSync = false; }

    // --- FormViewRole ---
    bool formControlsShown() const override { return m_c.m_bFormControls; }
    bool graphicsOn() const override { return m_c.m_bGrafikAn; }
    bool allForms() const override { return m_c.m_bAlleFormen; }
    void applyToAllForms(bool bAlle) override { m_c.m_bAlleFormen = bAlle; }
    void selectOutputLanguage(int index) override { m_c.setOutputLanguageIndex(index); }
    // The signals belong to the control, so the parts ask for them through this role instead of
    // emitting them themselves.
    void notifySurfaceChanged() override { emit m_c.surfaceChanged(); }
    void notifyFormPictureChanged() override { emit m_c.formPictureChanged(); }
    void notifySketchChanged() override { emit m_c.sketchChanged(); }
    void notifyImportProgress() override { emit m_c.importProgressChanged(); }
    void notifyProgress(bool visible, int value) override { emit m_c.progressChanged(visible, value); }
    void requestPopupMenu(const QString& menu) override { emit m_c.popupMenu(menu); }
    void requestFullView(const QString& path) override { emit m_c.fullViewRequested(path); }

private:
    ZarpMess& m_c;
};

}  // namespace zarp::control
