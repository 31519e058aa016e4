#pragma once

// A gauge server on a serial port. USB gauge interfaces and multiplexers
// appear as serial devices and send one plain ASCII line per value (the
// gauge's data key or foot switch sends it). A request of the mask arms the
// server: the next value line answers it, and the server then asks for the
// next one, so a column fills value by value until the cell editor closes.
// A line without a clear value, or with a value in another unit than the
// line it goes to, answers nothing: it is reported as sent and the request
// waits for the next line.

#include "platform/gauge/GaugeServer.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>

#include <optional>
#include <utility>

namespace zarp::platform {
class UserSettings;
}

namespace zarp::platform::gauge {

/// Port and line of the gauge interface, kept in the per-user settings
/// (application "Zarp", section "Settings", beside the plug and channel).
struct SerialGaugeSettings {
    QString port;  ///< device ("/dev/ttyUSB0") or port name ("ttyUSB0"); empty: no gauge configured
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    /// Sent (with CR LF) on every request, for interfaces that answer a
    /// query; empty for those that send on their own.
    QByteArray request;

    /// Reads "Valdex_Port", "Valdex_Baud", "Valdex_DataBits",
    /// "Valdex_Parity" (N, E, O, M, S), "Valdex_StopBits" (1, 1.5, 2),
    /// "Valdex_Flow" (none, RTS, XON) and "Valdex_Request"; an unreadable
    /// value keeps its default.
    static SerialGaugeSettings read(const UserSettings& settings);
};

class SerialGaugeServer final : public QObject, public IGaugeServer {
    Q_OBJECT
public:
    explicit SerialGaugeServer(SerialGaugeSettings settings, QObject* parent = nullptr);
    ~SerialGaugeServer() override;

    void Open() override;
    bool RequestValue(QString& stecker, int16_t kanal) override;
    QString PlugList() override { return m_settings.port; }
    QString Status() override;
    void Close() override;

    bool isOpen() const { return m_port.isOpen(); }
    /// The value a line of the gauge carries for a line whose unit cell
    /// holds lineUnit, with "." as decimal separator and the sign kept
    /// ("-0.035"); nothing when the line is not exactly one decimal number
    /// (sign, digits, at most one "." or ","), after an optional device or
    /// channel prefix of letters and digits ("01A+00012.50", "M1 +12.50",
    /// "CH1: 7.5") and before an optional unit. The unit must be the line's:
    /// "mm", "µm", "cm", "m", "in" or "°" (also spelt "um", "inch", "\"",
    /// "deg"), where a lineUnit that names none of them (empty, a kind code
    /// such as "L") is millimetres. An error word, a second number, a second
    /// separator, an exponent or another unit make the line unclear.
    static std::optional<QString> valueOfLine(const QByteArray& line, const QString& lineUnit = QString());
    /// The line as the user is shown it: control characters as "\xNN".
    static QString shownLine(const QByteArray& line);

private:
    void readLines();
    void takeLine(const QByteArray& line);

    SerialGaugeSettings m_settings;
    QSerialPort m_port;
    QString m_openError;
    QByteArray m_pendingBytes;
    std::optional<std::pair<QString, int16_t>> m_request;
};

}  // namespace zarp::platform::gauge
