#include "platform/gauge/SerialGaugeServer.h"

#include "platform/registry/UserSettings.h"

#include <QRegularExpression>

namespace zarp::platform::gauge {

namespace {

// A value line is short; a device that sends no line end must not grow the
// buffer without end.
constexpr qsizetype kMaxLine = 256;

QString setting(const UserSettings& s, const char* key)
{
    return s.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key)).trimmed();
}

}  // namespace

SerialGaugeSettings SerialGaugeSettings::read(const UserSettings& s)
{
    SerialGaugeSettings r;
    r.port = setting(s, "Valdex_Port");
    bool ok = false;
    if (const qint32 baud = setting(s, "Valdex_Baud").toInt(&ok); ok && baud > 0)
        r.baudRate = baud;
    if (const int bits = setting(s, "Valdex_DataBits").toInt(&ok); ok && bits >= 5 && bits <= 8)
        r.dataBits = QSerialPort::DataBits(bits);
    const QString parity = setting(s, "Valdex_Parity").toUpper().left(1);
    if (parity == u"E")
        r.parity = QSerialPort::EvenParity;
    else if (parity == u"O")
        r.parity = QSerialPort::OddParity;
    else if (parity == u"M")
        r.parity = QSerialPort::MarkParity;
    else if (parity == u"S")
        r.parity = QSerialPort::SpaceParity;
    const QString stop = setting(s, "Valdex_StopBits");
    if (stop == u"2")
        r.stopBits = QSerialPort::TwoStop;
    else if (stop == u"1.5" || stop == u"1,5")
        r.stopBits = QSerialPort::OneAndHalfStop;
    const QString flow = setting(s, "Valdex_Flow").toUpper();
    if (flow.startsWith(u"RTS") || flow == u"HARDWARE")
        r.flowControl = QSerialPort::HardwareControl;
    else if (flow.startsWith(u"XON") || flow == u"SOFTWARE")
        r.flowControl = QSerialPort::SoftwareControl;
    r.request = setting(s, "Valdex_Request").toLatin1();
    return r;
}

SerialGaugeServer::SerialGaugeServer(SerialGaugeSettings settings, QObject* parent) : QObject(parent), m_settings(std::move(settings))
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialGaugeServer::readLines);
}

SerialGaugeServer::~SerialGaugeServer() { Close(); }

void SerialGaugeServer::Open()
{
    if (m_port.isOpen())
        return;
    m_openError.clear();
    m_port.setPortName(m_settings.port);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_openError = m_port.errorString();
        return;
    }
    // The line settings are applied to the open device; one it refuses
    // (a pseudo-terminal has no baud rate of its own) leaves the port usable.
    m_port.setBaudRate(m_settings.baudRate);
    m_port.setDataBits(m_settings.dataBits);
    m_port.setParity(m_settings.parity);
    m_port.setStopBits(m_settings.stopBits);
    m_port.setFlowControl(m_settings.flowControl);
    m_port.clearError();
}

bool SerialGaugeServer::RequestValue(QString& stecker, int16_t kanal)
{
    // A port that was away at the start (an interface plugged in later) is
    // tried again.
    if (!m_port.isOpen())
        Open();
    if (!m_port.isOpen()) {
        emitEvent(GaugeEvents::NoGauge, Status(), stecker, kanal);
        return false;
    }
    m_request = std::make_pair(stecker, kanal);
    if (!m_settings.request.isEmpty())
        m_port.write(m_settings.request + "\r\n");
    return true;
}

QString SerialGaugeServer::Status()
{
    if (m_port.isOpen())
        return m_settings.port;
    return m_settings.port + QStringLiteral(": ") + m_openError;
}

void SerialGaugeServer::Close()
{
    m_request.reset();
    if (m_port.isOpen())
        m_port.close();
}

QString SerialGaugeServer::valueOfLine(const QByteArray& line)
{
    static const QRegularExpression number(QStringLiteral("[+-]?\\d+(?:[.,]\\d+)?|[+-]?[.,]\\d+"));
    QString value;
    for (auto it = number.globalMatch(QString::fromLatin1(line)); it.hasNext();)
        value = it.next().captured();
    return value.startsWith(u'+') ? value.mid(1) : value;
}

void SerialGaugeServer::readLines()
{
    m_pendingBytes += m_port.readAll();
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < m_pendingBytes.size(); ++i)
            if (m_pendingBytes[i] == '\r' || m_pendingBytes[i] == '\n') {
                end = i;
                break;
            }
        if (end < 0)
            break;
        const QByteArray line = m_pendingBytes.left(end).trimmed();
        m_pendingBytes.remove(0, end + 1);
        if (!line.isEmpty())
            takeLine(line);
    }
    if (m_pendingBytes.size() > kMaxLine)
        m_pendingBytes.clear();
}

void SerialGaugeServer::takeLine(const QByteArray& line)
{
    // A value nobody asked for (the key pressed while no cell is edited)
    // is dropped, as is a line without a number.
    if (!m_request)
        return;
    const QString value = valueOfLine(line);
    if (value.isEmpty())
        return;
    const auto [stecker, kanal] = *m_request;
    m_request.reset();
    emitEvent(GaugeEvents::Value, value, stecker, kanal);
    emitEvent(GaugeEvents::NextValue, QString(), stecker, kanal);
}

}  // namespace zarp::platform::gauge
