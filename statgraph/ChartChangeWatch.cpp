/*
 * Keeps a redraw flag that is set when the followed chart raises a sample or scale event, and
 * stays set until the picture reports that it has drawn.
 */
#include "statgraph/ChartChangeWatch.h"

#include "platform/com/ComObject.h"
#include "statgraph/StatGraphIds.h"

namespace zarp::statgraph {

// The connected lambda holds this object's address, so the connection must not outlive it.
ChartChangeWatch::~ChartChangeWatch() { QObject::disconnect(m_connection); }

void ChartChangeWatch::follow(com::ComObject& chart)
{
    if (m_chart == &chart)
        return;
    QObject::disconnect(m_connection);
    m_chart = &chart;
    m_connection = QObject::connect(&chart, &com::ComObject::eventRaised, [this](int dispId, const QString&, com::Args&) {
        if (dispId == events::ClassedSampleChanged || dispId == events::ScalesChanged)
            m_redraw = true;
    });
}

}  // namespace zarp::statgraph
