/*
 * Reduces decimal readings to their shortest text and plays a gauge from a queue of values.
 * RequestValue holds one open request; deliverNext pairs it with the front value and reports both
 * through the event handler. A handler that requests again on NextValue keeps deliverAll going.
 */
#include "platform/gauge/GaugeServer.h"

#include <algorithm>

namespace zarp::platform::gauge {

namespace {

// True for an empty view as well, so "5." and ".5" pass; the caller refuses the case where both
// parts are empty.
bool asciiDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

std::optional<QString> shortestDecimal(const QString& reading)
{
    QStringView t = QStringView(reading).trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t = t.mid(1);
    // With both separators one part holds the other and is refused below.
    const qsizetype dot = t.indexOf(u'.');
    const qsizetype separator = dot >= 0 ? dot : t.indexOf(u',');
    QStringView whole = separator < 0 ? t : t.left(separator);
    QStringView fraction = separator < 0 ? QStringView() : t.mid(separator + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!asciiDigits(whole) || !asciiDigits(fraction))
        return std::nullopt;
    // "-007,50" becomes whole "7" and fraction "5", giving "-7.5".
    while (whole.startsWith(u'0'))
        whole = whole.mid(1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        text += u'.' + fraction.toString();
    // "-0.000" is zero, not a negative value.
    if (negative && text != u"0")
        text.prepend(u'-');
    return text;
}

bool SimulatedGaugeServer::RequestValue(QString& stecker, int16_t kanal)
{
    ++m_requests;
    m_last = Request{stecker, kanal};
    // A request made before delivery replaces the open one, so only the latest is answered.
    m_pending = m_last;
    return true;
}

bool SimulatedGaugeServer::deliverNext()
{
    if (!m_pending || m_values.empty())
        return false;
    const Request r = *m_pending;
    // Cleared before any event goes out: the handler may call RequestValue, and a later reset
    // would erase that new request.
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
    // Ends when the handler leaves no request open or the queue is empty.
    while (deliverNext())
        ++n;
    return n;
}

}  // namespace zarp::platform::gauge
