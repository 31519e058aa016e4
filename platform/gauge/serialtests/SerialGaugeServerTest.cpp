#include "platform/gauge/SerialGaugeServer.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

using namespace zarp::platform::gauge;
using zarp::testing::PseudoTerminal;

namespace {

/// Server events as "id value plug channel"; a NextValue event asks again,
/// as the mask's grid does.
struct Recorder {
    QStringList lines;
    void attach(SerialGaugeServer& server, bool askAgain)
    {
        server.setEventHandler([this, &server, askAgain](int32_t id, const QString& event, const QString& plug, int16_t channel) {
            lines << QStringLiteral("%1 %2 %3 %4").arg(id).arg(event, plug).arg(channel);
            if (id == GaugeEvents::NextValue && askAgain) {
                QString p = plug;
                server.RequestValue(p, channel);
            }
        });
    }
    /// Runs the event loop until `count` events came or a second passed.
    void waitFor(qsizetype count) const
    {
        const QDeadlineTimer deadline(1000);
        while (lines.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

}  // namespace

TEST(SerialGaugeServer, TakesAValueOnlyFromALineWithOneClearNumber)
{
    const struct {
        const char* line;
        const char* value;  // nullptr: the line holds no clear value
        const char* lineUnit = "";  // the unit cell of the line the value goes to
    } cases[] = {
        // One decimal number, "." or "," as separator, the sign kept.
        {"12.345", "12.345"},
        {"-0,035", "-0.035"},
        {"+7", "7"},
        {"- 4.5", "-4.5"},
        {".25", "0.25"},
        {"12.", "12"},
        {"-0.000", "0.000"},
        {"  3.5  ", "3.5"},
        // Device or channel prefixes of multiplexers.
        {"01A+00012.50", "00012.50"},
        {"01A-00012.50", "-00012.50"},
        {"01A00012.50", "00012.50"},
        {"M1 +12.50", "12.50"},
        {"M1+12.50", "12.50"},
        {"CH1: 7,5", "7.5"},
        // A unit after the number: the line's own; a unit cell that names
        // no unit (empty, a kind code) makes a millimetre line.
        {"12.5 mm", "12.5"},
        {"12mm", "12"},
        {"M1 7.5 MM", "7.5"},
        {"12.5 mm", "12.5", "mm"},
        {"12.5 mm", "12.5", "L"},
        {"3.2 \xC2\xB5m", "3.2", "\xC2\xB5m"},
        {"3.2 \xB5m", "3.2", "\xC2\xB5m"},
        {"3.2 um", "3.2", "\xC2\xB5m"},
        {"0.5 in", "0.5", "in"},
        {"45.0\xC2\xB0", "45.0", "\xC2\xB0"},
        {"45 deg", "45", "\xC2\xB0"},
        // No unit: a value for any line.
        {"3.2", "3.2", "\xC2\xB5m"},
        {"45", "45", "\xC2\xB0"},
        // Another unit than the line's.
        {"12.5 \xC2\xB5m", nullptr},
        {"0.5 in", nullptr},
        {"1 m", nullptr},
        {"12.5 \xC2\xB5m", nullptr, "mm"},
        {"0.5 in", nullptr, "mm"},
        {"1 m", nullptr, "mm"},
        {"1 m", nullptr, "L"},
        {"45.0\xC2\xB0", nullptr, "mm"},
        {"12.5 mm", nullptr, "\xC2\xB5m"},
        {"12.5 mm", nullptr, "\xC2\xB0"},
        // An error word.
        {"ERR 2", nullptr},
        {"ERR", nullptr},
        {"Error 12", nullptr},
        {"01A ERR2", nullptr},
        {"12.5 err", nullptr},
        {"FEHLER 3", nullptr},
        {"OVER 2", nullptr},
        // Two numbers.
        {"1.2.3", nullptr},
        {"12.5 13.0", nullptr},
        {"01 12.5", nullptr},
        {"1 - 2", nullptr},
        // A number with two separators, an exponent.
        {"12,345.6", nullptr},
        {"1.000.000", nullptr},
        {"1.5e-3", nullptr},
        {"1.5E3", nullptr},
        // A prefix without a clear end, a word that is no unit.
        {"M112.50", nullptr},
        {"A12.5", nullptr},
        {"12.5 OK", nullptr},
        {"12.5 mm mm", nullptr},
        // No number.
        {"M1", nullptr},
        {"01A+", nullptr},
        {"+", nullptr},
        {".", nullptr},
        {"mm", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QByteArray line(c.line);
        const std::optional<QString> value = SerialGaugeServer::valueOfLine(line, QString::fromUtf8(c.lineUnit));
        if (c.value)
            EXPECT_EQ(value.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.value)) << c.line << " for " << c.lineUnit;
        else
            EXPECT_FALSE(value) << c.line << " for " << c.lineUnit << " gave " << value->toStdString();
    }
}

TEST(SerialGaugeServer, ShowsALineWithItsControlCharactersSpelledOut)
{
    EXPECT_EQ(SerialGaugeServer::shownLine("\x02" "ERR 2\x03"), QStringLiteral("\\x02ERR 2\\x03"));
    EXPECT_EQ(SerialGaugeServer::shownLine("12,345.6"), QStringLiteral("12,345.6"));
}

class SerialGaugeSettingsTest : public zarp::testing::IsolatedTest {};

TEST_F(SerialGaugeSettingsTest, ReadsPortAndLineFromTheUserSettings)
{
    zarp::platform::UserSettings store;
    EXPECT_TRUE(SerialGaugeSettings::read(store).port.isEmpty());
    const auto set = [&](const char* key, const char* value) {
        store.save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromLatin1(value));
    };
    set("Valdex_Port", "/dev/ttyUSB0");
    set("Valdex_Baud", "4800");
    set("Valdex_DataBits", "7");
    set("Valdex_Parity", "even");
    set("Valdex_StopBits", "2");
    set("Valdex_Flow", "XON/XOFF");
    set("Valdex_Request", "?");
    SerialGaugeSettings s = SerialGaugeSettings::read(store);
    EXPECT_EQ(s.port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(s.baudRate, 4800);
    EXPECT_EQ(s.dataBits, QSerialPort::Data7);
    EXPECT_EQ(s.parity, QSerialPort::EvenParity);
    EXPECT_EQ(s.stopBits, QSerialPort::TwoStop);
    EXPECT_EQ(s.flowControl, QSerialPort::SoftwareControl);
    EXPECT_EQ(s.request, QByteArray("?"));
    // Values it cannot read keep the defaults.
    set("Valdex_Baud", "fast");
    set("Valdex_DataBits", "12");
    s = SerialGaugeSettings::read(store);
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, QSerialPort::Data8);
}

TEST(SerialGaugeServer, AnswersEachRequestWithTheNextValueLineOfTheDevice)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    SerialGaugeSettings settings;
    settings.port = device.devicePath();
    SerialGaugeServer server(settings);
    Recorder log;
    log.attach(server, true);
    server.Open();
    ASSERT_TRUE(server.isOpen()) << server.Status().toStdString();
    // A value before any request is nobody's.
    device.send("9.999\r\n");
    log.waitFor(1);
    EXPECT_TRUE(log.lines.isEmpty());
    QString plug = QStringLiteral("M");
    ASSERT_TRUE(server.RequestValue(plug, 2));
    // Lines in fragments, CR or LF ends; lines without a clear value in
    // between are reported as sent and leave the request open.
    device.send("+12.");
    device.send("50\r");
    device.send("ERR 2\n1.2.3\r\n-0,035\n");
    log.waitFor(6);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("2000 12.50 M 2"), QStringLiteral("2002  M 2"), QStringLiteral("1009 ERR 2 M 2"),
                                      QStringLiteral("1009 1.2.3 M 2"), QStringLiteral("2000 -0.035 M 2"), QStringLiteral("2002  M 2")}));
}

TEST(SerialGaugeServer, SendsTheQueryOfAnInterfaceThatAnswersOne)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    SerialGaugeSettings settings;
    settings.port = device.devicePath();
    settings.request = "?";
    SerialGaugeServer server(settings);
    Recorder log;
    log.attach(server, false);
    server.Open();
    QString plug = QStringLiteral("M");
    ASSERT_TRUE(server.RequestValue(plug, 0));
    const QDeadlineTimer deadline(1000);
    QByteArray asked;
    while (!asked.contains('\n') && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        asked += device.received();
    }
    EXPECT_EQ(asked, QByteArray("?\r\n"));
}

TEST(SerialGaugeServer, APortThatCannotBeOpenedIsReportedOnRequestWithItsPath)
{
    SerialGaugeSettings settings;
    settings.port = QStringLiteral("/nonexistent/ttyGauge");
    SerialGaugeServer server(settings);
    Recorder log;
    log.attach(server, false);
    server.Open();
    EXPECT_FALSE(server.isOpen());
    QString plug = QStringLiteral("M");
    EXPECT_FALSE(server.RequestValue(plug, 0));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("1000 /nonexistent/ttyGauge: "))) << log.lines[0].toStdString();
}
