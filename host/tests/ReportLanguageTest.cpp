// The language of a report in the desktop program, which names no language
// to the report control: a report made from the English type definition is
// saved with its key, and a report file opened is read against the plain
// type, whatever language word its key carries.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QTabBar>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace reportlanguage {

QStringList linesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

/// The part-report names a saved report file lists.
QStringList partReportsOf(const QString& file)
{
    QStringList names;
    for (const QString& line : linesOf(file))
        if (line.startsWith(QLatin1String("BERICHT=")))
            names << line.mid(8);
    return names;
}

/// Every value of a report file by where it stands ("head <symbol>", or
/// "<part report> <line> <symbol>"), empty ones left out.
QMap<QString, QString> valuesOf(const QString& file)
{
    QMap<QString, QString> values;
    QStringList head, columns;
    int part = 0, line = 0;
    for (const QString& l : linesOf(file)) {
        const QString value = l.section(u'=', 1);
        if (l.startsWith(QLatin1String("KOPFSYM="))) {
            head = value.split(u'^');
        } else if (l.startsWith(QLatin1String("KOPFDATA="))) {
            const QStringList v = value.split(u'^');
            for (qsizetype i = 0; i < v.size(); ++i)
                if (!v[i].isEmpty())
                    values.insert(QStringLiteral("head ") + head.value(i), v[i]);
        } else if (l.startsWith(QLatin1String("BERICHT="))) {
            ++part;
            line = 0;
        } else if (l.startsWith(QLatin1String("TBSYM="))) {
            columns = value.split(u'^');
        } else if (l.startsWith(QLatin1String("MERK="))) {
            ++line;
            const QStringList v = value.split(u'^');
            for (qsizetype i = 0; i < v.size(); ++i)
                if (!v[i].isEmpty())
                    values.insert(QStringLiteral("%1 %2 %3").arg(part).arg(line).arg(columns.value(i)), v[i]);
        }
    }
    return values;
}

/// The captions of the mask's tab strip.
QStringList maskTabs(MainWindow& w)
{
    QStringList captions;
    for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>()) {
        if (t->objectName() == u"TabGraf")
            continue;
        for (int i = 0; i < t->count(); ++i)
            captions << t->tabText(i).remove(u'&');
    }
    return captions;
}

/// The title of the print form the form view shows.
QString shownForm(MainWindow& w)
{
    const auto* l = w.reportContainer()->findChild<QLabel*>(QStringLiteral("lblFormName"));
    return l ? l->text() : QStringLiteral("<no form label>");
}

/// Closes a report that has no unsaved edits.
void closeReport(MainWindow& w)
{
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
    w.mnuFileClose_Click();
}

const QStringList kEnglishParts = {QStringLiteral("Results"), QStringLiteral("Dimensions"), QStringLiteral("Functions"),
                                   QStringLiteral("Materials")};

}  // namespace reportlanguage

TEST_F(DeskWindowTest, AReportOpenedIsReadAgainstThePlainTypeAndSavedWithItsKey)
{
    MainWindow w;
    newThroughFileMenu(w, QStringLiteral("vda25eng.zrp"));
    ASSERT_NE(w.reportControl(), nullptr);
    EXPECT_TRUE(reportlanguage::maskTabs(w).contains(QStringLiteral("Cover sheet"))) << reportlanguage::maskTabs(w).join(u'|').toStdString();
    const QString file = path(QStringLiteral("englisch.bfr"));
    {
        TestPrompter prompter;
        prompter.answerFileDialog(Prompter::FileResult{{file}, 1});
        ASSERT_TRUE(w.mnuFileSaveAs_Click());
    }
    EXPECT_EQ(reportlanguage::linesOf(file).value(0), QStringLiteral("TYP=vda25eng"));
    EXPECT_EQ(reportlanguage::partReportsOf(file), reportlanguage::kEnglishParts);
    reportlanguage::closeReport(w);

    // Opened again, the key loses its language word: the plain type's
    // definition is read and saved, and so is the English sample's.
    const QStringList germanParts{QStringLiteral("Ergebnisse"), QStringLiteral("Ma\u00dfpr\u00fcfung"), QStringLiteral("Funktionspr\u00fcfung"),
                                  QStringLiteral("Werkstoffpr\u00fcfung")};
    for (const QString& opened : {file, sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("sample.bfr"))}) {
        SCOPED_TRACE(opened.toStdString());
        {
            TestPrompter prompter;
            prompter.answerOpen({opened});
            w.mnuFileOpen_Click();
        }
        ASSERT_TRUE(w.docOpen());
        EXPECT_TRUE(reportlanguage::maskTabs(w).contains(QStringLiteral("Deckblatt"))) << reportlanguage::maskTabs(w).join(u'|').toStdString();
        EXPECT_EQ(reportlanguage::shownForm(w), QStringLiteral("Deckblatt"));
        const QMap<QString, QString> before = reportlanguage::valuesOf(opened);
        w.mnuFileSave_Click();
        EXPECT_EQ(reportlanguage::linesOf(opened).value(0), QStringLiteral("TYP=VDA25"));
        EXPECT_EQ(reportlanguage::partReportsOf(opened), germanParts);
        // Every value stays where it stood.
        const QMap<QString, QString> after = reportlanguage::valuesOf(opened);
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(after.size(), before.size());
        reportlanguage::closeReport(w);
    }
}
