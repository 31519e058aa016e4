/*
 * Checks two gauge servers through the events they report, which a shared log writes down as one
 * line each. The null server refuses a request and reports nothing. The simulator gives out a
 * queued value only when a request is open and deliverNext is called.
 */
#include "platform/gauge/GaugeServer.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zarp::platform::gauge;

namespace {
struct GaugeEventLog {
    QStringList lines;
    IGaugeServer::EventHandler handler()
    {
        return [this](int32_t id, const QString& event, const QString& plug, int16_t channel) {
            lines << QStringLiteral("%1 %2 %3 %4").arg(id).arg(event, plug).arg(channel);
        };
    }
};
}  // namespace

TEST(GaugeServer, TheNullServerNeverAnswers)
{
    NullGaugeServer server;
    GaugeEventLog log;
    server.setEventHandler(log.handler());
    server.Open();
    QString plug = QStringLiteral("M");
    EXPECT_FALSE(server.RequestValue(plug, 0));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(GaugeServer, TheSimulatorAnswersEachRequestWithTheNextValue)
{
    SimulatedGaugeServer server;
    GaugeEventLog log;
    server.setEventHandler(log.handler());
    server.queueValue(QStringLiteral("1.5"));
    server.queueValue(QStringLiteral("2"));
    EXPECT_FALSE(server.deliverNext()) << "nothing asked yet";
    QString plug = QStringLiteral("K");
    server.RequestValue(plug, 3);
    EXPECT_TRUE(server.deliverNext());
    EXPECT_FALSE(server.deliverNext()) << "one answer per request";
    server.RequestValue(plug, 3);
    EXPECT_TRUE(server.deliverNext());
    // The two blanks in the middle line come from an empty event text: id 2002 carries no value
    // and falls between the two answers.
    EXPECT_EQ(log.lines, (QStringList{"2000 1.5 K 3", "2002  K 3", "2000 2 K 3"}));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_FALSE(server.pending());
}
