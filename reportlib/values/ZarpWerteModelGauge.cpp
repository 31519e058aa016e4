// The entry model's gauge input: the measuring-data server, its events and
// the entry of a taken-over value with the cursor moves.
#include "reportlib/values/ZarpWerteModel.h"

#include "common/MessModuleValues.h"
#include "platform/gauge/GaugeServer.h"
#include "reportlib/foundation/SettingsSave.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "reportlib/values/WerteMask.h"

#include <QCoreApplication>

#include <cmath>

namespace zarp::values {

using platform::ResourceModule::ResText;
using vb::step;

namespace {
const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Settings");

/// The gauge sends "." as its decimal sign; the reading is read and written
/// again in the user's number format, so '12.3400' enters '12.34'.
std::optional<QString> gaugeReading(const QString& strEvent)
{
    const QString sign = common::MessModule::LocaleInfo(14);
    QString local = strEvent;
    local.replace(u'.', sign);
    const std::optional<double> value = vb::parseLocaleNumber(local);
    if (!value)
        return std::nullopt;
    return vb::formatNumber(*value).replace(sign, QStringLiteral("."));
}
}  // namespace

QString ZarpWerteModel::caption(int textNumber)
{
    // A label's text as the user reads it: no accelerator, no colon.
    QString text = ResText(textNumber).remove(u'&').trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

void ZarpWerteModel::setUpGauge()
{
    if (m_options.standAlone) {
        // No server in the desktop mode, whatever is installed.
        m_server.reset();
        m_controls.frmMuxEnabled = false;
        m_controls.muxControlsEnabled = false;
    } else if (m_server) {
        m_server->setEventHandler([this](int32_t id, const QString& text, const QString&, int16_t) { gaugeEvent(id, text); });
        // A reading in a unit is taken only in the unit of the characteristic.
        m_server->setLineUnit([this] { return m_sLineUnit; });
        step([&] { m_server->Open(); });
        step([&] {
            const QString plugs = m_server->PlugList();
            if (!plugs.isEmpty())
                m_controls.comSteckerItems = plugs.split(u',');
        });
    }
    // A combo box shows its first entry once it has one.
    m_controls.comStecker = m_controls.comSteckerItems.value(0);
    m_sStecker = m_controls.comStecker;
    if (m_server) {
        m_controls.frmMuxEnabled = true;
        step([&] { m_controls.txtStatus = m_server->Status(); });
    } else {
        m_controls.txtStatus = ResText(1500);
    }
}

void ZarpWerteModel::readGaugeSettings()
{
    platform::UserSettings settings;
    m_nKanal = int16_t(vb::Val(settings.get(kApp, kSection, QStringLiteral("Valdex_Kanal"), QStringLiteral("1"))));
    m_controls.txtKanal = QString::number(m_nKanal);
    const QString plug = settings.get(kApp, kSection, QStringLiteral("Valdex_Stecker"), QString());
    if (!plug.isEmpty()) {
        if (m_controls.comSteckerItems.contains(plug))
            m_controls.comStecker = plug;
    } else if (!m_controls.comSteckerItems.isEmpty()) {
        m_controls.comStecker = m_controls.comSteckerItems.first();
    }
    m_sStecker = m_controls.comStecker;
}

void ZarpWerteModel::txtKanal_Change(const QString& text)
{
    m_controls.txtKanal = text;
    m_nKanal = int16_t(std::lrint(vb::Val(text)));
    step([&] { foundation::saveUserSetting(m_prompter, kApp, kSection, QStringLiteral("Valdex_Kanal"), QString::number(m_nKanal), caption(1043)); });
}

void ZarpWerteModel::comStecker_Change(const QString& text)
{
    m_controls.comStecker = text;
    m_sStecker = text;
    step([&] { foundation::saveUserSetting(m_prompter, kApp, kSection, QStringLiteral("Valdex_Stecker"), text, caption(1044)); });
}

void ZarpWerteModel::btnMux_Click()
{
    if (m_options.standAlone || !m_server)
        return;
    step([&] {
        QString plug = m_sStecker;
        m_server->RequestValue(plug, int16_t(m_nKanal - 1));
    });
    m_controls.txtStatus = ResText(1501);
    emit changed();
}

void ZarpWerteModel::bntMuxReset_Click()
{
    if (m_options.standAlone || !m_server)
        return;
    step([&] { m_server->Reset(m_controls.comStecker, int16_t(vb::Val(m_controls.txtKanal) - 1)); });
}

void ZarpWerteModel::gaugeEvent(int32_t nEventID, const QString& strEvent)
{
    QString status = QStringLiteral("Unkown (") + QString::number(nEventID) + u')';
    step([&] {
        m_controls.statusColour = StatusColour::Red;
        switch (nEventID) {
        case 1000: status = QStringLiteral("Fehler"); break;
        case 1007: status = QString::fromUtf8("Reset ausgeführt"); break;
        case 1200: status = QStringLiteral("MUX Timeout"); break;
        case 2000: {
            // A text that is no number enters nothing: a 0 in its place would
            // stand in the report as a value the gauge never measured.
            const std::optional<QString> reading = gaugeReading(strEvent);
            if (!reading) {
                status = QStringLiteral("Fehler");
                break;
            }
            status = QString::fromUtf8("Meßwert übernommen");
            m_controls.statusColour = StatusColour::Black;
            enterValue(*reading);
            break;
        }
        case 2002:
            status = QString::fromUtf8("Fußtaster");
            btnMux_Click();
            break;
        default: break;
        }
    });
    m_controls.txtStatus = status;
    emit changed();
    QCoreApplication::processEvents();
}

void ZarpWerteModel::enterValue(const QString& v)
{
    if (!m_mask)
        return;
    int16_t r = m_nRow, c = m_nCol;
    const bool all = m_iCheckMode == 1;
    step([&] {
        if (!all) {
            if (m_mask->AnzRows(1) < r) {
                m_mask->AddScroll(1, QStringLiteral("^"));
                m_mask->MakeNummer(false);
            }
            if (m_nMode == 2 && c < 2)
                c = 2;
        }
    });
    step([&] { m_mask->SetScrollCell(1, r, c, v); });
    const int16_t written = r;
    const int16_t n = m_nStp;
    const int16_t L = all ? int16_t(n + 2) : n;
    const int16_t K = m_nLoaded;
    switch (m_nMode) {
    case 1: c = 1, ++r; break;
    case 2:
        if (m_nNav == 0) {
            if (c < n + 1)
                ++c;
            else
                c = 2, ++r;
        } else {
            ++r;
        }
        break;
    case 3:
        if (!all) {
            if (m_nNav == 0) {
                if (c < L)
                    ++c;
                else
                    c = 1, ++r;
            } else {
                ++r;
            }
        } else if (m_nNav == 0) {
            if (c < L)
                ++c;
            else if (r < K)
                c = 3, ++r;
        } else {
            if (r < K)
                ++r;
            else if (c < L)
                r = 1, ++c;
        }
        break;
    default: break;
    }
    m_nRow = r, m_nCol = c;
    // One characteristic: the column now current; all characteristics: the
    // characteristic that just got the value.
    step([&] { all ? rowCharts(written) : columnCharts(c - 1); });
    step([&] { m_mask->SetCellFocus(1, r, c); });
    m_nRow = r, m_nCol = c;
    emit changed();
}

}  // namespace zarp::values
