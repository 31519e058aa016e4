/*
 * Checks the facts that the IQS exchange reads from a file on disk: its name without the folder,
 * its date, and no result for a missing file.
 */
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/formats/iqs/IqsExchange.h"

#include <QFile>
#include <QFileInfo>

using namespace zarp;

namespace {

class IqsExchangeFiles : public zarp::testing::IsolatedTest {};

}  // namespace

TEST_F(IqsExchangeFiles, AFileIsDatedByItsBirthOrElseItsLastChange)
{
    const QString file = path(QStringLiteral("Zeichnung.IGS"));
    writeBytes(file, "IGES");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime changed(QDate(2001, 2, 3), QTime(4, 5, 6));
    // A fixed time in 2001 cannot be confused with the moment the test creates the file, so the
    // assertion can tell the two dates apart wherever a birth time is kept.
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    f.close();
    const auto facts = iqs::IqsExchange::fileFacts(file);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->name, QStringLiteral("Zeichnung.IGS"));
    // File systems that keep no birth time give the last change.
    const QDateTime born = QFileInfo(file).birthTime();
    EXPECT_EQ(facts->created, born.isValid() ? born : changed);
    EXPECT_FALSE(iqs::IqsExchange::fileFacts(path(QStringLiteral("fehlt.igs"))).has_value());
}
