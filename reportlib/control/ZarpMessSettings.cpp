// The settings members of the report control: the host's settings string
// (AddInst), the per-user settings list (GetInst, AddInst_User), the
// characteristic column list (SetMerkSym) and the title-line and
// selection-list definitions (GetDefWahlKopf).

#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/values/ValuesState.h"
#include "common/MessModuleValues.h"
#include "common/csvSep.h"
#include "platform/registry/UserSettings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

namespace zarp::control {

using foundation::callLog;
using foundation::lib;

namespace {

QString stored(const QString& key, const QString& defaultValue)
{
    return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), key, defaultValue);
}

/// CInt of a text: a text that is no number fails as the runtime does
/// (type mismatch); out of range fails with overflow.
int16_t cintText(const QString& text)
{
    const auto n = vb::parseLocaleNumber(text.trimmed(), QLocale::c());
    if (!n)
        throw vb::VbError::typeMismatch();
    return vb::CInt(*n);
}

/// The settings list: key, per-user setting, default.
struct ListEntry {
    const char* key;
    const char* setting;
    const char* defaultValue;
};
constexpr ListEntry kSettingsList[] = {
    {"herkunft0", "Herkunft_0", "0"},
    {"herkunft1", "Herkunft_1", "0"},
    {"herkunft2", "Herkunft_2", "0"},
    {"arbeitsweise", "ArbeitsModus", "1"},
    {"arbeitsweise_kopf", "ArbeitsModusKopf", "0"},
    {"auto_material", "FillAutoMaterialBlatt", "0"},
    {"user_font", "UserFont_Fontsize", "0"},
    {"seiten_anzahl", "SeitenAnzahl", "0"},
    {"mail_anhang", "EmailAnhang", "0"},
    {"anzahl_nester", "AnzahlNester", "8"},
    {"druck_lief", "ArbeitsModusDruckLief", "0"},
    {"kat_immer", "ArbeitsModusKatImmer", "0"},
};

/// The default number of cavities: 8 for an empty setting.
int16_t nester(const QString& text) { return text.isEmpty() ? int16_t(8) : vb::CInt(vb::Val(text)); }

}  // namespace

QString ZarpMess::KopfSymbol(const QString& sSym) const
{
    const QString& symbole = m_host.sSymDaten[6];
    if (symbole.isEmpty())
        return sSym;
    common::csvSep varis;
    varis.setTrenner(QStringLiteral("$"));
    varis.setQuellstring(m_host.sSymDaten[4]);
    common::csvSep syms;
    syms.setTrenner(QStringLiteral("$"));
    syms.setQuellstring(symbole);
    for (int16_t i = 0; i < varis.Count(); ++i)
        if (varis.varis(i) == sSym)
            return syms.varis(i);
    return sSym;
}

QString ZarpMess::QuellLabel(const QString& sSym) const
{
    common::csvSep varis;
    varis.setQuellstring(m_host.sSymDaten[2]);
    common::csvSep lbls;
    lbls.setQuellstring(m_host.sSymDaten[3]);
    for (int16_t i = 0; i < varis.Count(); ++i)
        if (varis.varis(i) == sSym)
            return lbls.varis(i);
    return sSym;
}

void ZarpMess::PfadAnpassen(QString& sPfad) { foundation::MessModule::PfadAnpassen(sPfad); }

void ZarpMess::AddInst(const QString& sStr)
{
    callLog().LongArg(QStringLiteral(".AddInst"), sStr, false);
    auto& mm = lib<foundation::HostModes>();
    ControlState& cs = controlState();
    common::csvSep items;
    items.setQuellstring(sStr);
    const auto item = [&](int i) { return items.varis(int16_t(i)); };

    // Auto-save: only switched on here, never off.
    if (vb::Val(item(1)) == 1)
        m_parts->autoSave.switchOn();
    m_parts->autoSave.setMinutes(vb::CLng(vb::Val(item(2))));
    SetFormularUpdateMode(vb::CInt(vb::Val(item(6))));

    // Title line and selection list; the title line becomes the head
    // symbol list that a report type set later takes in place of its own.
    m_host.sSymDaten[4] = item(4);
    m_host.sSymDaten[5] = item(5);
    QString kopf;
    if (!item(4).isEmpty()) {
        common::csvSep titel;
        titel.setTrenner(QStringLiteral("$"));
        titel.setQuellstring(item(4));
        for (int16_t i = 0; i < titel.Count(); ++i)
            kopf += KopfSymbol(titel.varis(i)) + u':' + QuellLabel(titel.varis(i)) + u'$';
    }
    m_typ->m_sKopfSym = kopf;

    cs.ArbeitsPfad = item(15);

    // Decimals: from the user's own settings on the desktop, else from the host.
    QString mode, anzahl;
    if (model::session().StandAlone) {
        mode = stored(QStringLiteral("Nachkomma"), QStringLiteral("ja"));
        anzahl = stored(QStringLiteral("NachkommaAnzahl"), QStringLiteral("0"));
    } else {
        mode = item(16);
        anzahl = item(17).isEmpty() ? QStringLiteral("0") : item(17);
    }
    lib<foundation::ValueFormat>().setNachkomma(mode, anzahl);

    // Both the words and the digit the settings control once wrote count.
    m_host.bSpeichernBeimDruck = item(19) == u"1" || item(19) == u"ja";
    const bool ungueltig = item(20) == u"1" || item(20) == u"ja";
    if (m_menue)
        m_menue->set_m_bSourceUngueltig(ungueltig);

    // The user's own settings.
    cs.AutoMaterialBlatt = stored(QStringLiteral("FillAutoMaterialBlatt"), QStringLiteral("0")) == u"1";
    m_parts->catalog.setHerkunft(cintText(stored(QStringLiteral("Herkunft_") + QString::number(mm.ArbeitsModus), QStringLiteral("0"))));
    mm.ArbeitsModusKopf = cintText(stored(QStringLiteral("ArbeitsModusKopf"), QStringLiteral("0"))) == 1;
    lib<foundation::PageSwitches>().g_bUserFont = stored(QStringLiteral("UserFont_Fontsize"), QStringLiteral("0")) == u"1";
    m_typ->m_bSeitenAnzahl = stored(QStringLiteral("SeitenAnzahl"), QStringLiteral("0")) != u"1";
    mm.EmailAnhang = stored(QStringLiteral("EmailAnhang"), QStringLiteral("0")) == u"1";
    values::valuesState().AnzahlNester = nester(stored(QStringLiteral("AnzahlNester"), QStringLiteral("8")));

    // The free field titles: a later string replaces the titles in use, so
    // that a changed title reaches the next mask.
    if (items.Count() > 25) {
        QStringList titel;
        for (int i = 22; i <= 27; ++i)
            titel << item(i);
        titel << QString();
        lib<foundation::ReportTypeSettings>().FreiDefTitel = titel;
    }

    // Report versions: only switched on here; numbers with the user's decimal sign.
    if (item(28) == u"1") {
        const QString dec = common::MessModule::LocaleInfo(14);
        m_host.bBerichtVersionen = true;
        m_host.sStartVersion = item(29).replace(u'.', dec);
        m_host.sVersionSchritt = item(30).replace(u'.', dec);
    }
    m_host.sSchwellWert = item(31);
}

QString ZarpMess::GetInst() const
{
    QString out;
    for (const ListEntry& e : kSettingsList) {
        QString value = stored(QString::fromLatin1(e.setting), QString::fromLatin1(e.defaultValue));
        // The supplier's mode is reported as the buyer's.
        if (qstrcmp(e.key, "arbeitsweise") == 0 && value == u"0")
            value = QStringLiteral("1");
        out += QString::fromLatin1(e.key) + u'=' + value + u'^';
    }
    return out;
}

void ZarpMess::AddInst_User(const QString& sStr)
{
    if (sStr.isEmpty())
        return;
    auto& mm = lib<foundation::HostModes>();
    common::csvSep items;
    items.setQuellstring(sStr);
    const auto item = [&](int i) { return items.varis(int16_t(i)); };
    if (mm.ArbeitsModus >= 0 && mm.ArbeitsModus <= 2)
        m_parts->catalog.setHerkunft(cintText(item(mm.ArbeitsModus)));
    mm.ArbeitsModusKopf = item(4) == u"1";
    controlState().AutoMaterialBlatt = item(5) == u"1";
    lib<foundation::PageSwitches>().g_bUserFont = item(6) == u"1";
    m_typ->m_bSeitenAnzahl = item(7) != u"1";
    mm.EmailAnhang = item(8) == u"1";
    values::valuesState().AnzahlNester = nester(item(9));
    if (items.Count() > 12)
        lib<foundation::PageSwitches>().g_bAdressTausch = item(12) == u"1";
}

void ZarpMess::setSetMerkSym(const QString& value)
{
    m_file->SetMerkSym(value);  // writes the call-log line
    // The ruler stays on once a list named a column.
    if (value.contains(u'^'))
        m_host.bMerkmalLineal = true;
}

QString ZarpMess::GetDefWahlKopf(const QString& strMode)
{
    const auto& dialog = settings::settingsDialogs().titel;
    if (!dialog)
        notAvailable("GetDefWahlKopf");
    const bool wahl = strMode == u"0";
    const auto dollar = [](QString s) { return s.replace(u'^', u'$'); };
    settings::TitelDialogCall call;
    if (wahl)
        call.m_sPflichtSyms = behaviourFlag(19) ? QStringLiteral("SUPPLIER_ZARP_NR^CUSTOMER_ZARP_NR^FTYPE_NAME^")
                                                : QStringLiteral("l_b_nr^a_b_nr^f_typ^");
    call.m_sDefVaris = dollar(m_host.sSymDaten[wahl ? 1 : 0]);
    call.m_sZielVaris = dollar(m_host.sSymDaten[wahl ? 5 : 4]);
    call.m_sQuellVaris = dollar(m_host.sSymDaten[2]);
    call.m_sQuellLbls = dollar(m_host.sSymDaten[3]);
    dialog(call);
    if (call.strReturn == u"-1")
        return QStringLiteral("-1");
    m_host.sSymDaten[wahl ? 5 : 4] = call.m_sZielVaris;
    return call.m_sZielVaris;
}

}  // namespace zarp::control
