// The language of a report as the desktop program keeps it: a report made
// from the English type definition shows the English mask, part-report names
// and print forms after it was saved and opened again, however often, and a
// German report opened next stays German.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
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

TEST_F(DeskWindowTest, AnEnglishReportStaysEnglishThroughSaveAndReopen)
{
    MainWindow w;
    newThroughFileMenu(w, QStringLiteral("vda25eng.zrp"));
    ASSERT_NE(w.reportControl(), nullptr);
    const QStringList newTabs = reportlanguage::maskTabs(w);
    ASSERT_FALSE(newTabs.isEmpty());
    const QString file = path(QStringLiteral("englisch.bfr"));
    {
        TestPrompter prompter;
        prompter.answerFileDialog(Prompter::FileResult{{file}, 1});
        ASSERT_TRUE(w.mnuFileSaveAs_Click());
    }
    EXPECT_EQ(reportlanguage::partReportsOf(file), reportlanguage::kEnglishParts);
    reportlanguage::closeReport(w);

    // Each round opens the file, checks what the user sees, saves and
    // closes: the second round reads what the program itself wrote back.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        {
            TestPrompter prompter;
            prompter.answerOpen({file});
            w.mnuFileOpen_Click();
        }
        ASSERT_TRUE(w.docOpen());
        EXPECT_EQ(reportlanguage::maskTabs(w), newTabs);
        EXPECT_TRUE(reportlanguage::maskTabs(w).contains(QStringLiteral("Cover sheet"))) << reportlanguage::maskTabs(w).join(u'|').toStdString();
        EXPECT_EQ(reportlanguage::shownForm(w), QStringLiteral("Cover sheet"));
        w.mnuFileSave_Click();
        EXPECT_EQ(reportlanguage::partReportsOf(file), reportlanguage::kEnglishParts);
        reportlanguage::closeReport(w);
    }

    // The language belongs to the report, not to the program: a German
    // report opened next is German.
    const QString german = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("deutsch.bfr"));
    {
        TestPrompter prompter;
        prompter.answerOpen({german});
        w.mnuFileOpen_Click();
    }
    ASSERT_TRUE(w.docOpen());
    EXPECT_TRUE(reportlanguage::maskTabs(w).contains(QStringLiteral("Deckblatt"))) << reportlanguage::maskTabs(w).join(u'|').toStdString();
    EXPECT_EQ(reportlanguage::shownForm(w), QStringLiteral("Deckblatt"));
    reportlanguage::closeReport(w);
}

TEST_F(DeskWindowTest, TheEnglishSampleOpensInEnglish)
{
    const QString file = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("sample.bfr"));
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    const QStringList tabs = reportlanguage::maskTabs(w);
    for (const char* german : {"Deckblatt", "Entscheidung", "Maße", "Werkstoff"})
        EXPECT_FALSE(tabs.contains(QString::fromUtf8(german))) << german << " in " << tabs.join(u'|').toStdString();
    EXPECT_TRUE(tabs.contains(QStringLiteral("Cover sheet"))) << tabs.join(u'|').toStdString();
    EXPECT_EQ(reportlanguage::shownForm(w), QStringLiteral("Cover sheet"));
    reportlanguage::closeReport(w);
}
