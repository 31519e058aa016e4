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

TEST(SerialGaugeServer, TakesTheNumberOfAValueLine)
{
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"12.345", "12.345"},       {"+012.50", "012.50"},   {"-0,035", "-0,035"},   {"01A+00012.345", "00012.345"},
        {"M1 7.5 mm", "7.5"},       {".25", ".25"},          {"ERR", ""},            {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialGaugeServer::valueOfLine(c.line), QString::fromLatin1(c.value)) << c.line;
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
    // Lines in pieces, CR or LF ends, a line without a number in between.
    device.send("+12.");
    device.send("50\r");
    device.send("ERR\n-0,035\n");
    log.waitFor(4);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("2000 12.50 M 2"), QStringLiteral("2002  M 2"), QStringLiteral("2000 -0,035 M 2"),
                                      QStringLiteral("2002  M 2")}));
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
