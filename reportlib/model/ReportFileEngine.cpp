/*
 * Builds the report file parts around one shared context and empties the open report in place.
 * clearReport goes from the data string through part reports and areas to the report's own fields.
 * Without a Bericht or m_zrpZarp the steps that need it do nothing, while session flags and held
 * import lines are still reset.
 */
#include "reportlib/model/ReportFileEngine.h"

#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryState.h"

#include "platform/vb/Step.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::model {

// Members are built in the order the header declares them, so m_ctx must stay first there, with
// reader, writer and XML ahead of the parts that take them.
ReportFileEngine::ReportFileEngine(BerichtstypEngine& typ, IReportFileHost& host, platform::Prompter& prompter)
    : m_ctx(typ, host, prompter), m_reader(m_ctx), m_writer(m_ctx), m_xml(m_ctx, m_reader, m_writer),
      m_import(m_ctx, m_reader, m_xml), m_kopie(m_ctx, m_reader)
{
}

void ReportFileEngine::clearReport()
{
    Bericht* b = m_ctx.typ.bericht();
    const auto zarp = m_ctx.typ.m_zrpZarp;
    vb::step([&] {
        if (zarp)
            zarp->setDataString(QString());
    });
    // The empty cover marks nothing: no invalid stamp, no ZIZI marking, and
    // no second logo counts as loaded until a calibration file loads one.
    controlSession().Ungueltig = false;
    controlSession().ZiziGrafik = false;
    foundation::lib<foundation::FormSheetState>().g_bZiziLogo = false;
    vb::step([&] {
        if (!zarp)
            return;
        // Part reports count from 1: a count of 3 clears 1, 2 and 3, and a null one is skipped.
        for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte; ++i)
            vb::step([&] {
                if (auto* tb = zarp->teilBericht(i))
                    tb->Clear();
            });
    });
    vb::step([&] {
        if (!b)
            return;
        for (int16_t i = 0; i < b->GetBereichsArrayUbound(); ++i)
            if (auto area = b->GetBereichsArray(i))
                area->Clear();
    });
    vb::step([&] {
        if (!b)
            return;
        b->setId(QString());
        b->setProps(QString());
        b->setSperre(QString());
    });
    vb::step([&] {
        if (b)
            b->hist().Cancel();
    });
    vb::step([this] { ApplySecurityMode(false); });
    m_import.m_sImportZeilen.clear();
}

}  // namespace zarp::model
