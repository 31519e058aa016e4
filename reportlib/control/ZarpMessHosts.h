#pragma once

#include "reportlib/control/ZarpMess.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/FormServerExchange.h"
#include "reportlib/model/IReportFileHost.h"

namespace zarp::control {

/// The report control as the report-type engine and its open report see it.
class ZarpMess::BerichtHost : public model::IBerichtHost {
public:
    explicit BerichtHost(ZarpMess& c) : m_c(c) {}
    std::shared_ptr<model::IPrintForm> createPrintForm() override;
    bool formViewClosed() const override;
    bool initialised() const override { return m_c.m_bInit; }
    void LoadSyntaxFiles() override { m_c.LoadSyntaxFiles(); }
    void clearFormGeometrien() override;
    QString userLogin() const override { return m_c.m_sUserLogin; }
    QString pathName() const override { return m_c.m_sPathName; }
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
        items.clear();
        index = -1;
    }
    void AddItem(const QString& sItem) override { items << sItem; }
    int16_t ListCount() const override { return int16_t(items.size()); }
    int16_t ListIndex() const override { return index; }
    /// The text shown; an entry of that text is selected when there is one.
    void setText(const QString& sText) override
    {
        text = sText;
        index = int16_t(items.indexOf(sText));
    }
    void setEnabled(bool bEnabled) override { m_c.m_surface.languageEnabled = bEnabled; }

    QStringList items;
    QString text;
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
    void NewZarp() override { m_c.NewZarp(); }
    void DoPruef() override { m_c.DoPruef(); }
    void setBusy(bool) override {}
    void DoEvents() override;
    void DisplayForm() override;
    void LocFormular(int16_t nStart) override;
    /// The lock-menu re-check after a report with field rights was read.
    void CheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp) override { m_c.onCheckFeld(sInhalt, sSym, nTyp); }
    /// The test-plan rows in the check list frmMerkKopie.
    int MerkmalCheckliste(const QStringList& kopf, QList<MerkmalWahl>& zeilen) override
    {
        return exchange::CharacteristicTakeOver::MerkmalCheckliste(kopf, zeilen);
    }
    /// Back from that list: the test-plan exchange again.
    void TestplanAnfrage(const QString& sKopfDaten) override;
    int KopierDialog(const QStringList& quelle) override;
    void Assistent() override { m_c.vmsDialog_Assistent(); }
    void showProgress(bool bVisible) override { emit m_c.progressChanged(bVisible, 0); }
    void setProgress(int, int, int nValue) override { emit m_c.progressChanged(true, nValue); }
    void setAction(const QString&) override {}
    void setAnlagenText(const QString&) override {}
    void setAnlagenEnabled(bool bEnabled) override { m_c.m_surface.enclosureEnabled = bEnabled; }
    void setDokumentMenusEnabled(bool bEnabled) override { m_c.m_attachments.setDokumentMenusEnabled(bEnabled); }
    void setGrafikPanel(bool) override {}
    void selectPrintLanguage(const QString&) override {}
    void setCoverPrintFlags(bool bUngueltig, bool bZiziGrafik) override;
    int attachmentMenuCount() const override { return bar().count(); }
    QString attachmentMenuKey(int nIndex) const override { return nIndex >= 1 && nIndex <= bar().count() ? bar().entry(nIndex).key : QString(); }
    QString attachmentMenuText(int nIndex) const override { return nIndex >= 1 && nIndex <= bar().count() ? bar().entry(nIndex).text : QString(); }
    /// Entries the report-file reader adds came with a received report.
    void addAttachmentMenu(int, const QString& sKey, const QString& sText) override { m_c.m_attachments.addReceived(sKey, sText); }
    void clearAttachmentMenu() override { m_c.m_attachments.clearMenu(); }
    void setAttachmentLabel(const QString& sText) override { m_c.m_attachments.setLabel(sText); }

private:
    const AttachmentBar& bar() const { return m_c.m_attachments.bar(); }
    ZarpMess& m_c;
};

/// The report control as the form-server exchange sees it: its events and
/// the update panel.
class ZarpMess::ExchangeHost : public model::FormServerExchange::Host {
public:
    explicit ExchangeHost(ZarpMess& c) : m_c(c) {}
    void VarCommand(int16_t nNr, const QString& sStr) override { m_c.raiseCommand(nNr, sStr, WaitForm::None); }
    void MessEnd() override { m_c.raise(events::MessEnd); }
    void ende() override { m_c.raiseEnde(); }
    void showPanel(const QString& sCaption, int) override
    {
        m_c.m_bUpdatePanel = true;
        m_c.m_sUpdateCaption = sCaption;
        emit m_c.progressChanged(true, 1);
        emit m_c.surfaceChanged();
    }
    void setProgress(int nValue) override { emit m_c.progressChanged(true, nValue); }
    void setFileLabel(const QString&) override {}
    void hidePanel() override
    {
        m_c.m_bUpdatePanel = false;
        emit m_c.progressChanged(false, 0);
        emit m_c.surfaceChanged();
    }
    void message(const QString& sText, bool bCritical) override;

private:
    ZarpMess& m_c;
};

}  // namespace zarp::control
