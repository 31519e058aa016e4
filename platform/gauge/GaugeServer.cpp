#include "platform/gauge/GaugeServer.h"

namespace zarp::platform::gauge {

bool SimulatedGaugeServer::RequestValue(QString& stecker, int16_t kanal)
{
    ++m_requests;
    m_last = Request{stecker, kanal};
    m_pending = m_last;
    return true;
}

bool SimulatedGaugeServer::deliverNext()
{
    if (!m_pending || m_values.empty())
        return false;
    const Request r = *m_pending;
    m_pending.reset();
    const QString value = m_values.front();
    m_values.pop_front();
    emitEvent(GaugeEvents::Value, value, r.stecker, r.kanal);
    if (!m_values.empty())
        emitEvent(GaugeEvents::NextValue, QString(), r.stecker, r.kanal);
    return true;
}

int SimulatedGaugeServer::deliverAll()
{
    int n = 0;
    while (deliverNext())
        ++n;
    return n;
}

}  // namespace zarp::platform::gauge
