#include "platform/gauge/SerialGaugeServer.h"

#include "platform/registry/UserSettings.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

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

namespace {

QString decoded(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

bool hasLetterAndDigit(const QString& s)
{
    bool letter = false, digit = false;
    for (const QChar c : s)
        (c.isDigit() ? digit : letter) = true;
    return letter && digit;
}

/// The length or angle unit a text names, by its spellings on gauges and in
/// unit cells, compared without case as gauges send "MM" as well as "mm".
std::optional<QString> unitNamed(const QString& text)
{
    static const std::pair<QString, QString> spellings[] = {
        {QStringLiteral("mm"), QStringLiteral("mm")}, {QStringLiteral("µm"), QStringLiteral("µm")}, {QStringLiteral("um"), QStringLiteral("µm")},
        {QStringLiteral("cm"), QStringLiteral("cm")}, {QStringLiteral("m"), QStringLiteral("m")},   {QStringLiteral("in"), QStringLiteral("in")},
        {QStringLiteral("inch"), QStringLiteral("in")}, {QStringLiteral("\""), QStringLiteral("in")}, {QStringLiteral("°"), QStringLiteral("°")},
        {QStringLiteral("deg"), QStringLiteral("°")},
    };
    for (const auto& [spelling, unit] : spellings)
        if (text.compare(spelling, Qt::CaseInsensitive) == 0)
            return unit;
    return std::nullopt;
}

}  // namespace

std::optional<QString> SerialGaugeServer::valueOfLine(const QByteArray& line, const QString& lineUnit)
{
    // [prefix] [sign] digits [separator digits] [unit]. The prefix ends at a
    // blank, ":" or "=", at the sign, or where its last letter meets the
    // digits ("01A00012.50"); "M112.50" has no clear end and is refused below.
    static const QRegularExpression form(QStringLiteral("^(?:([A-Za-z0-9]+)(?:\\s*[:=]\\s*|\\s+|(?=[+-])|(?<=[A-Za-z])(?=[0-9.,])))?"
                                                        "([+-]?)\\s*(?:(\\d+)(?:[.,](\\d*))?|[.,](\\d+))\\s*([^\\s\\d+\\-.,]*)$"));
    static const QRegularExpression errorWord(QStringLiteral("(?<![A-Za-z])(?:err|error|fehler)(?![A-Za-z])"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString text = decoded(line).trimmed();
    if (text.contains(errorWord))
        return std::nullopt;
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString prefix = m.captured(1), whole = m.captured(3), unit = m.captured(6);
    const QString fraction = m.capturedLength(5) > 0 ? m.captured(5) : m.captured(4);
    // A prefix of letters only is a word ("OVER 2"), one of digits only a
    // first number ("01 12.5").
    if (m.capturedLength(1) > 0 && !hasLetterAndDigit(prefix))
        return std::nullopt;
    // The number is written as it stands: in another unit than the line's it
    // would be a wrong value (12.5 µm is no 12.5 mm). A unit cell that names
    // no unit, or none at all, makes a millimetre line.
    if (!unit.isEmpty() && unitNamed(unit) != unitNamed(lineUnit.trimmed()).value_or(QStringLiteral("mm")))
        return std::nullopt;
    QString value = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        value += u'.' + fraction;
    // "-0.000" is zero, not a negative value.
    const bool zero = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (m.captured(2) == u"-" && !zero)
        value.prepend(u'-');
    return value;
}

QString SerialGaugeServer::shownLine(const QByteArray& line)
{
    QString shown;
    for (const QChar c : decoded(line)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}

void SerialGaugeServer::readLines()
{
    // The port does not report bytes that come while a slot of its own runs
    // (a message box on an unclear line): they are read before returning.
    do {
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
    } while (m_port.isOpen() && m_port.bytesAvailable() > 0);
}

void SerialGaugeServer::takeLine(const QByteArray& line)
{
    // A line nobody asked for (the key pressed while no cell is edited) is
    // dropped.
    if (!m_request)
        return;
    const auto [stecker, kanal] = *m_request;
    const std::optional<QString> value = valueOfLine(line, lineUnit());
    if (!value) {
        // Nothing is written; the user learns what the gauge sent, and the
        // request stays open for the next line.
        emitEvent(GaugeEvents::UnclearValue, shownLine(line), stecker, kanal);
        return;
    }
    m_request.reset();
    emitEvent(GaugeEvents::Value, *value, stecker, kanal);
    emitEvent(GaugeEvents::NextValue, QString(), stecker, kanal);
}

}  // namespace zarp::platform::gauge
