#pragma once

// The gauge server: an outside program that passes values of connected
// gauges through a multiplexer. The mask asks it for one value of a plug and
// channel; the value arrives later as an event. This system ships no such
// server of its own: the serial server reads a gauge interface on a serial
// port, the null server stands in when no port is configured, and the
// simulator answers requests from a list of values (tests and demos).

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zarp::platform::gauge {

/// Event ids the server reports.
namespace GaugeEvents {
inline constexpr int32_t NoGauge = 1000;
inline constexpr int32_t WrongChannel = 1001;
inline constexpr int32_t GaugeNotFound = 1003;
inline constexpr int32_t NoGauge2 = 1004;
inline constexpr int32_t Busy = 1007;
inline constexpr int32_t ServerMessage = 1008;
/// The gauge sent a line that holds no clear value; strEvent is the line as
/// sent. The request stays open: the next line may still answer it.
inline constexpr int32_t UnclearValue = 1009;
inline constexpr int32_t MuxTimeout = 1200;
inline constexpr int32_t Value = 2000;
inline constexpr int32_t NextValue = 2002;
}  // namespace GaugeEvents

/// The shortest decimal text of a reading with "." or "," as separator:
/// "+00012.50" gives 12.5, "7,0" gives 7, "+0.00005" gives 0.00005. The
/// digits stay as the gauge sent them: read into a double, a long reading
/// would lose its last digits and small or large ones would come out in
/// exponent form. Nothing for a text that is not one decimal number.
std::optional<QString> shortestDecimal(const QString& reading);

class IGaugeServer {
public:
    /// nEventID, strEvent, strStecker, nKanal (the channel as requested, 0-based).
    using EventHandler = std::function<void(int32_t eventId, const QString& event, const QString& stecker, int16_t kanal)>;

    virtual ~IGaugeServer() = default;
    virtual void Open() = 0;
    /// Asks for one value of plug stecker, channel kanal (0-based). The
    /// answer comes later through the event handler.
    virtual bool RequestValue(QString& stecker, int16_t kanal) = 0;
    /// The plug names the server knows, separated by ",".
    virtual QString PlugList() { return {}; }
    /// The server's status text.
    virtual QString Status() { return {}; }
    /// Resets the multiplexer of plug stecker, channel kanal (0-based).
    virtual void Reset(const QString& stecker, int16_t kanal) { Q_UNUSED(stecker) Q_UNUSED(kanal) }
    /// Ends the session opened by Open.
    virtual void Close() {}
    /// False for the stand-in of a gauge that was never set up.
    virtual bool configured() const { return true; }

    void setEventHandler(EventHandler handler) { m_handler = std::move(handler); }
    /// The unit of the line the next value goes to, as its unit cell holds
    /// it (empty without one). It is asked when a value arrives, since the
    /// cursor may have moved since the request. A server whose gauges send
    /// units takes a value only without a unit or in that one. Not set, or
    /// text that names no unit: millimetres.
    void setLineUnit(std::function<QString()> lineUnit) { m_lineUnit = std::move(lineUnit); }

protected:
    void emitEvent(int32_t eventId, const QString& event, const QString& stecker, int16_t kanal) const
    {
        if (m_handler)
            m_handler(eventId, event, stecker, kanal);
    }
    QString lineUnit() const { return m_lineUnit ? m_lineUnit() : QString(); }

private:
    EventHandler m_handler;
    std::function<QString()> m_lineUnit;
};

/// No gauge configured: requests do nothing and nothing is ever reported.
class NullGaugeServer final : public IGaugeServer {
public:
    void Open() override {}
    bool RequestValue(QString&, int16_t) override { return false; }
    bool configured() const override { return false; }
};

/// A server that answers from a list of values. Each answer is delivered
/// when deliverNext() is called (as the real server answers later, from its
/// own event loop); after a value it reports NextValue while values remain.
class SimulatedGaugeServer final : public IGaugeServer {
public:
    struct Request {
        QString stecker;
        int16_t kanal = 0;
    };

    void Open() override { m_opened = true; }
    bool RequestValue(QString& stecker, int16_t kanal) override;
    QString PlugList() override { return m_plugs; }
    QString Status() override { return m_status; }
    void Reset(const QString& stecker, int16_t kanal) override { m_resets.push_back(Request{stecker, kanal}); }
    void Close() override { m_opened = false, m_closed = true; }

    void setPlugList(const QString& plugs) { m_plugs = plugs; }
    void setStatus(const QString& status) { m_status = status; }
    bool closed() const { return m_closed; }
    const std::deque<Request>& resets() const { return m_resets; }

    bool opened() const { return m_opened; }
    void queueValue(const QString& value) { m_values.push_back(value); }
    const std::optional<Request>& pending() const { return m_pending; }
    int requestCount() const { return m_requests; }
    const Request& lastRequest() const { return m_last; }

    /// Answers the pending request with the next queued value (then
    /// NextValue when more are queued). False when nothing was pending or
    /// queued.
    bool deliverNext();
    /// Delivers every queued value, one request at a time, as long as each
    /// answer brings the next request.
    int deliverAll();
    /// Reports an event as the server would, for any plug and channel.
    void report(int32_t eventId, const QString& event, const QString& stecker, int16_t kanal) const { emitEvent(eventId, event, stecker, kanal); }

private:
    bool m_opened = false;
    bool m_closed = false;
    QString m_plugs, m_status;
    std::deque<Request> m_resets;
    std::deque<QString> m_values;
    std::optional<Request> m_pending;
    Request m_last;
    int m_requests = 0;
};

}  // namespace zarp::platform::gauge
