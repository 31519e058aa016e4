// The entry window's gauge input: the measuring-data server, its events and
// the entry of a taken-over value with the cursor moves.
#include "reportlib/values/frmZarpWerte.h"

#include "platform/gauge/GaugeServer.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "reportlib/values/WerteMask.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cmath>
#include <initializer_list>

namespace zarp::values {

using platform::ResourceModule::ResText;

namespace {
const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Settings");

// Runs f and swallows whatever it throws, so one failing gauge, mask or settings call does not
// stop the steps after it. What f did before the throw stays done, so the statements inside one
// step stand or fall in order.
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

void setStatusColour(QLineEdit* box, const QColor& c)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, c);
    box->setPalette(p);
}
}  // namespace

void frmZarpWerte::setUpGauge()
{
    // Stand-alone mode never asks the factory, so m_server stays null. btnMux_Click and
    // bntMuxReset_Click test for that before they use it.
    if (m_options.standAlone) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_frmMux, m_label7, m_label8, m_label9, m_txtKanal, m_comStecker, m_txtStatus,
                                                          m_bntMuxReset, m_btnMux})
            w->setEnabled(false);
    } else {
        step([&] {
            if (auto& factory = gaugeFactoryRef(); factory)
                m_server = factory();
        });
        if (m_server) {
            // The handler is set before Open, so events raised while the server opens already
            // reach gaugeEvent.
            m_server->setEventHandler([this](int32_t id, const QString& text, const QString&, int16_t) { gaugeEvent(id, text); });
            step([&] { m_server->Open(); });
            step([&] {
                const QString plugs = m_server->PlugList();
                // Splitting an empty string yields one empty entry, which would put a blank plug
                // into the list.
                if (!plugs.isEmpty())
                    for (const QString& p : plugs.split(u','))
                        m_comStecker->addItem(p);
            });
        }
    }
    m_sStecker = m_comStecker->currentText();
    if (m_server) {
        m_frmMux->setEnabled(true);
        step([&] { m_txtStatus->setText(m_server->Status()); });
    } else {
        m_txtStatus->setText(ResText(1500));
    }
}

// Fills channel and plug from the user settings and only then connects the change handlers, so
// loading does not write the settings back. A second call would connect the handlers twice.
void frmZarpWerte::readGaugeSettings()
{
    platform::UserSettings settings;
    m_nKanal = int16_t(vb::Val(settings.get(kApp, kSection, QStringLiteral("Valdex_Kanal"), QStringLiteral("1"))));
    m_txtKanal->setText(QString::number(m_nKanal));
    const QString plug = settings.get(kApp, kSection, QStringLiteral("Valdex_Stecker"), QString());
    if (!plug.isEmpty()) {
        const int i = m_comStecker->findText(plug, Qt::MatchExactly);
        // A saved plug that is not in the list leaves the selection as it is, and the saved
        // setting is not overwritten.
        if (i >= 0)
            m_comStecker->setCurrentIndex(i);
    } else if (m_comStecker->count() > 0) {
        m_comStecker->setCurrentIndex(0);
    }
    m_sStecker = m_comStecker->currentText();
    // From here on the user's changes are remembered.
    connect(m_txtKanal, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_nKanal = int16_t(std::lrint(vb::Val(t)));
        step([&] { platform::UserSettings().save(kApp, kSection, QStringLiteral("Valdex_Kanal"), QString::number(m_nKanal)); });
    });
    connect(m_comStecker, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_sStecker = t;
        step([&] { platform::UserSettings().save(kApp, kSection, QStringLiteral("Valdex_Stecker"), t); });
    });
}

void frmZarpWerte::btnMux_Click()
{
    if (m_options.standAlone || !m_server)
        return;
    step([&] {
        QString plug = m_sStecker;
        // The user counts channels from 1 and the server gets one less: channel 1 is requested as
        // 0.
        m_server->RequestValue(plug, int16_t(m_nKanal - 1));
    });
    m_txtStatus->setText(ResText(1501));
}

void frmZarpWerte::bntMuxReset_Click()
{
    if (m_options.standAlone || !m_server)
        return;
    // Takes plug and channel straight from the controls instead of from m_sStecker and m_nKanal,
    // with the same shift by one.
    step([&] { m_server->Reset(m_comStecker->currentText(), int16_t(vb::Val(m_txtKanal->text()) - 1)); });
}

void frmZarpWerte::gaugeEvent(int32_t nEventID, const QString& strEvent)
{
    // Stands for an id the switch does not handle: 1300 shows as "Unkown (1300)".
    QString status = QStringLiteral("Unkown (") + QString::number(nEventID) + u')';
    step([&] {
        // Red is the default for each event; only a number that was accepted turns the text black
        // again.
        setStatusColour(m_txtStatus, Qt::red);
        switch (nEventID) {
        case 1000: status = QStringLiteral("Fehler"); break;
        case 1007: status = QString::fromUtf8("Reset ausgeführt"); break;
        case 1200: status = QStringLiteral("MUX Timeout"); break;
        case 2000: {
            // The server sends "." as decimal sign; the cell gets the
            // shortest form of the number. A text that is no number enters
            // nothing.
            bool ok = false;
            const double d = strEvent.trimmed().toDouble(&ok);
            if (!ok) {
                status = QString::fromUtf8("Kein gültiger Meßwert");
                break;
            }
            status = QString::fromUtf8("Meßwert übernommen");
            setStatusColour(m_txtStatus, Qt::black);
            // Fifteen significant digits without trailing zeros: "10.500" is entered as "10.5".
            enterValue(QString::number(d, 'g', 15));
            break;
        }
        case 2002:
            status = QString::fromUtf8("Fußtaster");
            // The foot switch requests a value just as the button does. The text btnMux_Click sets
            // is replaced by this status after the switch.
            btnMux_Click();
            break;
        default: break;
        }
    });
    m_txtStatus->setText(status);
    // Lets the status repaint at once. Queued events run here too, so the members may have changed
    // when the call returns.
    QCoreApplication::processEvents();
}

void frmZarpWerte::enterValue(const QString& v)
{
    if (!m_mask)
        return;
    int16_t r = m_nRow, c = m_nCol;
    const bool all = m_iCheckMode == 1;
    step([&] {
        if (!all) {
            // The cursor moves below may leave the row one past the end; the missing row is added
            // only when a value arrives for it. With 5 rows and r = 6 a sixth is appended and the
            // rows are renumbered.
            if (m_mask->AnzRows(1) < r) {
                m_mask->AddScroll(1, QStringLiteral("^"));
                m_mask->MakeNummer(false);
            }
            // In mode 2 the values begin in column 2.
            if (m_nMode == 2 && c < 2)
                c = 2;
        }
    });
    // A step of its own: the cursor moves on even if the cell could not be written.
    step([&] { m_mask->SetScrollCell(1, r, c, v); });
    const int16_t written = r;
    const int16_t n = m_nStp;
    // L is the last value column. With all characteristics the values start in column 3, so a
    // sample size of 5 fills columns 3 to 7.
    const int16_t L = all ? int16_t(n + 2) : n;
    const int16_t K = m_nLoaded;
    switch (m_nMode) {
    case 1: c = 1, ++r; break;
    case 2:
        // Choice 0 goes along the row, any other choice down the column. With n = 5 the cursor
        // runs from column 2 to 6 and then to column 2 of the next row.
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
    // Set once more so that the position worked out here holds even if focusing the cell changed
    // the members through a mask event.
    m_nRow = r, m_nCol = c;
    refreshMirror();
}

}  // namespace zarp::values
