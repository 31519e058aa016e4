#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/SurfaceSlot.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/FormServerExchange.h"
#include "reportlib/settings/SettingsPages.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zarp::model {
class clsFormular;
}

namespace zarp::settings {

namespace ids {
inline const QUuid CLSID_ZarpInst = QUuid::fromString(u"{5B0B8C1E-7A44-4B7D-9E0B-3C2D6A1F8E21}");
inline const QUuid IID__ZarpInst = QUuid::fromString(u"{A4D2E9F0-1C6B-4E3A-8F57-2B9C0D4E6A13}");
inline const QUuid DIID___ZarpInst = QUuid::fromString(u"{E81F3A6C-95D2-4B0E-A7C4-6D1B2F3E9A50}");
}  // namespace ids

namespace events {
constexpr com::DispId SendData = 1;
constexpr com::DispId ende = 2;
constexpr com::DispId GetBericht = 3;
constexpr com::DispId VarCommand = 4;
}  // namespace events

/// The settings control ZarpInst ("HxZarp.Zarpinst"): the system settings
/// of the report library on five pages. The host fills it with symbol
/// lists and the settings string, shows it and learns the outcome from its
/// events: the new settings string (SendData), the end (ende), a request for
/// report forms (GetBericht) and numbered commands (VarCommand 700 and 701).
/// The pages are the headless SettingsPages; the widget shows them.
class ZarpInst : public com::ComObject {
    Q_OBJECT
public:
    ZarpInst();
    ~ZarpInst() override;

    static const com::ClassInfo& staticClassInfo();
    /// The library module that counts the objects of this class.
    static void setModule(com::ComModule* module);
    /// The form-type list of the thread's settings controls: emptied when a
    /// control starts, erased when one ends.
    static void resetFormulare();
    static void eraseFormulare();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // --- public variable ---
    /// The selection-list definition ("$" list).
    QString m_sWahlVaris;

    // --- members in the order of the interface ---
    void ESC_event();
    void SetFlag_Event(const QString& strFlag, int16_t iMode);
    void SetLanguage(int32_t nLangNr);
    void BizLayerModus(const QString& strMode);
    void setZarpwinapp(bool value);
    void SetFormSettings();
    void StartFormData();
    void SetAktFormularData(const QString& sStr);
    void AddFormular(const QString& sStr);
    void setUser(const QString& value);
    void setClientInstallPath(const QString& value);
    /// Turns every "^" of sStr into "$" (also in the caller's variable) and
    /// stores the list by mode.
    void AddSymData(QString& sStr, int16_t nMode);
    vb::Variant userzuordnung(const QString& sStr);
    void AddInst(const QString& sStr);
    void DoWork();
    vb::Variant SendFileStr(const QString& sStr);
    bool CheckBerTyp(const QString& sBerTyp, const QString& sVersion);
    void UserControl_Terminate();
    QString Version() const;

    // --- the buttons of the pages (clicks of the widget, and tests) ---
    void btnSave_Click();
    void btnCancel_Click();
    void btnInfo_Click();
    void CmdPfad_Click();
    void btnDefKopf_Click();
    void btnWahl_Click();
    void cmdFreeLockFiles_Click();
    void cmdFreeLockFormular_Click() { StartFormData(); }
    void btnUpdate_Click() { updateButton(true); }
    void optVersionsTest_Click() { updateButton(false); }
    /// chkKatImmer stores its value at each click.
    void chkKatImmer_Click();

    SettingsPages& pages() { return m_pages; }
    const QString& titelVaris() const { return m_sKopfVaris; }
    const QString& aktFormularData() const { return m_sAktFormularData; }
    const QList<std::shared_ptr<model::clsFormular>>& formulare() const;
    /// The settings string of the pages as they stand.
    QString ErzeugeInstStr() const;

    /// The control's widget below parent, as the widget layer installed it.
    QWidget* surfaceWidget(QWidget* parent) override { return m_surfaceSlot.widget(*this, parent); }

private:
    class ExchangeHost;
    /// What the control asks the user through: the control, created by its
    /// ProgID, is where the prompter is chosen.
    platform::Prompter& m_prompter = platform::Prompter::installed();

    void raiseEnde();
    void raiseVarCommand(int16_t nNr, QString& sStr);
    void fillHerkunft();
    void EinTllFreigabe();
    void definition(bool wahl);
    void updateButton(bool jetzt);
    void busy(bool on, int maximum);

    SettingsPages m_pages;
    QString m_sUser;
    QString m_sKopfVaris;       // title-line definition
    QString m_sKopfDefVaris;    // title defaults (AddSymData 1)
    QString m_sWahlDefVaris;    // selection defaults (AddSymData 2)
    QString m_sQuellVaris;      // available variables (AddSymData 3)
    QString m_sQuellLbls;       // their labels (AddSymData 4)
    bool m_bVersioniert = false;
    QString m_sAktFormularData;
    QString m_sUpdateFrage;
    QString m_sUpdateText;
    int16_t m_iUpdateModus = 0;
    bool m_bUpdateJetzt = false;
    // Shared: its class is complete only where the update exchange is made.
    std::shared_ptr<ExchangeHost> m_exchangeHost;
    std::unique_ptr<model::FormServerExchange> m_exchange;
    com::SurfaceSlot<ZarpInst> m_surfaceSlot;
    bool m_bTerminated = false;
};

}  // namespace zarp::settings
