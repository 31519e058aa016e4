// Values from the gauge server: a request for one plug and channel, and the
// answer written into the current cell, one row further each time, so that a
// column fills value by value.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/Step.h"
#include "platform/gauge/SerialGaugeServer.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"

#include <algorithm>
#include <optional>

namespace zarp::mask {

using platform::ResourceModule::ResText;

namespace gauge = platform::gauge;

namespace {

// text numbers: begin
constexpr int kTextNoGaugeConfigured = 1981;
constexpr int kTextUnclearGaugeValue = 1325;
// text numbers: end

/// The server of the user's gauge interface: the serial port of the
/// settings, or the null server when none is set.
std::shared_ptr<gauge::IGaugeServer> configuredServer()
{
    gauge::SerialGaugeSettings settings = gauge::SerialGaugeSettings::read(platform::UserSettings());
    if (settings.port.isEmpty())
        return std::make_shared<gauge::NullGaugeServer>();
    return std::make_shared<gauge::SerialGaugeServer>(std::move(settings));
}

void showCritical(platform::Prompter& prompter, const QString& text)
{
    prompter.message(text, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
}

}  // namespace

void GridEditor::CreateValdex(std::shared_ptr<gauge::IGaugeServer> server)
{
    m_st.m_gaugePending.reset();
    m_st.m_Valdex = server ? std::move(server) : configuredServer();
    m_st.m_Valdex->setEventHandler([this](int32_t id, const QString& event, const QString& stecker, int16_t kanal) {
        m_Valdex_EventMessage(id, event, stecker, kanal);
    });
    m_st.m_Valdex->setLineUnit([this] { return currentLineUnit(); });
    step([&] { m_st.m_Valdex->Open(); });
}

void GridEditor::RequestValdexValue()
{
    if (!m_st.m_Valdex)
        return;
    if (!m_st.m_Valdex->configured()) {
        showCritical(m_control.prompter(), ResText(kTextNoGaugeConfigured));
        return;
    }
    if (m_fields.m_sStecker.isEmpty()) {
        m_fields.m_sStecker = QStringLiteral("M");
        m_fields.m_sKanal = QStringLiteral("1");
    }
    QString stecker = m_fields.m_sStecker;
    const int16_t kanal = int16_t(vb::CInt(vb::Val(m_fields.m_sKanal)) - 1);
    m_st.m_gaugePending = std::make_pair(stecker, kanal);
    step([&] { m_st.m_Valdex->RequestValue(stecker, kanal); });
}

QString GridEditor::currentLineUnit() const
{
    // The value goes into the current row (Value below), so that row's unit
    // counts.
    const int16_t n = m_st.m_nAktGrid;
    const platform::FlexGrid* g = grid(n);
    const int row = m_st.m_nAktRow;
    if (!g || row < 1 || row >= g->rows())
        return {};
    for (int c = 1; c < g->cols(); ++c)
        if (const std::shared_ptr<EinPosi> def = columnDef(n, c); def && def->sym == u"mass")
            return g->textMatrix(row, c);
    return {};
}

void GridEditor::m_Valdex_EventMessage(int32_t nEventID, const QString& strEvent, const QString& strStecker, int16_t nKanal)
{
    const auto show = [this](const QString& text) { showCritical(m_control.prompter(), text); };
    switch (nEventID) {
    case gauge::GaugeEvents::Value: {
        // Only the answer to our own request counts: a value of another
        // gauge must not land in the cell being edited.
        if (!m_st.m_gaugePending || m_st.m_gaugePending->first != strStecker || m_st.m_gaugePending->second != nKanal)
            return;
        m_st.m_gaugePending.reset();
        if (!m_fields.m_bGridEditBoxFocus)
            return;
        const std::optional<QString> reading = gauge::shortestDecimal(strEvent);
        if (!reading)
            return;  // not a number: nothing is written
        const QString& value = *reading;
        const int16_t n = m_st.m_nAktGrid;
        platform::FlexGrid* g = grid(n);
        if (!g)
            return;
        int16_t row = m_st.m_nAktRow;
        if (g->row() == g->rows() - 1 && HasAppendRow(n) && m_st.entryRow[size_t(n)]) {
            row = int16_t(g->row());
            step([&] { extendEntryRow(true); });
        }
        step([&] { SetScrollCell(n, row, m_st.m_nAktCol, value); });
        step([&] {
            const int before = g->row();
            int16_t key = 40;
            grdScroll_KeyDown(n, key, 0);
            // The grid control moves on a Down key it is left with; here
            // that is the editor's own job.
            if (key == 40 && g->row() == before && before < g->rows() - 1)
                g->setRow(before + 1);
        });
        return;
    }
    case gauge::GaugeEvents::NextValue:
        RequestValdexValue();
        return;
    case gauge::GaugeEvents::NoGauge:
    case gauge::GaugeEvents::NoGauge2:
        // The server may say why (the port it could not open).
        show(strEvent.isEmpty() ? ResText(1310) : ResText(1310) + u'\n' + strEvent);
        return;
    case gauge::GaugeEvents::WrongChannel: show(ResText(1311)); return;
    case gauge::GaugeEvents::GaugeNotFound: show(ResText(1312)); return;
    case gauge::GaugeEvents::MuxTimeout: show(ResText(1313)); return;
    case gauge::GaugeEvents::ServerMessage: show(strEvent); return;
    case gauge::GaugeEvents::UnclearValue:
        // The cell stays as it was and the request stays open; the user
        // sees what the gauge sent instead of a guessed number.
        if (m_st.m_gaugePending && m_st.m_gaugePending->first == strStecker && m_st.m_gaugePending->second == nKanal)
            show(ResText(kTextUnclearGaugeValue).arg(strEvent));
        return;
    default: return;
    }
}

}  // namespace zarp::mask
