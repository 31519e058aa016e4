// The sample reports as the desktop program shows them, at the window's
// default size and at 1280 x 900: the explanation field two lines tall,
// the strip as high as its header lines with the part-report bar below it,
// and the graph frame and tabs where the control's layout puts them.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace maskcaptions {

/// The window sizes a user meets first: the program's own default (no size
/// given) and a full 1280 x 900 screen.
const QSize kSizes[] = {QSize(), QSize(1280, 900)};

void showAt(MainWindow& w, const QSize& size)
{
    if (size.isValid())
        w.resize(size);
    w.show();
    QApplication::processEvents();
}

QWidget* maskOf(MainWindow& w)
{
    for (QWidget* c : w.reportContainer()->findChildren<QWidget*>())
        if (QLatin1String(c->metaObject()->className()) == QLatin1String("zarp::mask::MaskWidget"))
            return c;
    return nullptr;
}

QTabBar* maskTabsOf(QWidget& mask)
{
    for (QTabBar* t : mask.findChildren<QTabBar*>())
        if (t->isVisibleTo(&mask))
            return t;
    return nullptr;
}

void closeReport(MainWindow& w)
{
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
    w.mnuFileClose_Click();
}

}  // namespace maskcaptions

TEST_F(DeskWindowTest, TheSampleMasksShowTheExplanationInTwoLinesAndTheBarBelowTheStripsLines)
{
    for (const char* name : {"vda25eng_bearing_housing.bfr", "vda25_lagergehaeuse.bfr"}) {
        int narrowStrip = 0;
        for (const QSize& size : maskcaptions::kSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 x %3").arg(QString::fromLatin1(name)).arg(size.width()).arg(size.height()).toStdString());
            MainWindow w;
            openThroughFileMenu(w, sample(QString::fromLatin1(name), QStringLiteral("muster.bfr")));
            ASSERT_TRUE(w.docOpen());
            maskcaptions::showAt(w, size);
            QWidget* mask = maskcaptions::maskOf(w);
            ASSERT_NE(mask, nullptr);
            QTabBar* tabs = maskcaptions::maskTabsOf(*mask);
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());  // cover sheet
            QApplication::processEvents();
            ASSERT_EQ(tabs->currentIndex(), 0);
            // The explanation field, as the user edits it.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.reportControl()->invoke(u"SetFeldFocus", zarp::com::MemberKind::Method, {zarp::vb::Variant(QStringLiteral("l_grund_text"))});
            QApplication::processEvents();
            auto* memo = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
            ASSERT_NE(memo, nullptr);
            const int room = memo->viewport()->height() - 2 * int(memo->document()->documentMargin());
            EXPECT_GE(room / memo->fontMetrics().lineSpacing(), 2) << "room " << room << " px";

            // The header lines wrap at the narrow default width, and the
            // strip grows with them; the part-report bar (615 twips) follows
            // directly below.
            QWidget* strip = w.reportContainer()->findChild<QWidget*>(QStringLiteral("PaSpec"));
            ASSERT_NE(strip, nullptr);
            if (!size.isValid())
                narrowStrip = strip->height();
            else
                EXPECT_GT(narrowStrip, strip->height());
            QGroupBox* bar = w.reportContainer()->findChild<QGroupBox*>(QStringLiteral("fraData"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->height(), 615 / 15);
            EXPECT_EQ(bar->y(), strip->geometry().bottom() + 1);
            // The form view's title stands above its picture, not on it.
            QGroupBox* form = w.reportContainer()->findChild<QGroupBox*>(QStringLiteral("fraForm"));
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->title().isEmpty());
            QWidget* picture = form->findChild<QWidget*>(QStringLiteral("picFormular"));
            ASSERT_NE(picture, nullptr);
            EXPECT_LE(form->fontMetrics().height(), picture->y()) << "title over the form picture";
            maskcaptions::closeReport(w);
        }
    }
}

TEST_F(DeskWindowTest, ANewEnglishReportsGraphTabsStandAtTheStripsEnd)
{
    for (const QSize& size : maskcaptions::kSizes) {
        SCOPED_TRACE(size.width());
        MainWindow w;
        newThroughFileMenu(w, QStringLiteral("vda25eng.zrp"));
        ASSERT_NE(w.reportControl(), nullptr);
        maskcaptions::showAt(w, size);
        QWidget* surface = w.reportContainer()->findChild<QWidget*>(QStringLiteral("CtlZarp"));
        ASSERT_NE(surface, nullptr);
        auto* graph = surface->findChild<QGroupBox*>(QStringLiteral("fraGraf"));
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->isVisibleTo(&w));
        EXPECT_EQ(graph->title(), QStringLiteral("Graphic"));
        // The graph frame right of the form view, at its design top and
        // height (1080 and 2295 twips) and 2775 twips wide.
        const auto* form = surface->findChild<QGroupBox*>(QStringLiteral("fraForm"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(graph->geometry(), QRect(form->geometry().right() + 1, 1080 / 15, 2775 / 15, 2295 / 15));
        // The tabs: 3000 twips at the strip's right end, 240 twips down,
        // their three captions side by side without scroll arrows.
        auto* graphTabs = surface->findChild<QTabBar*>(QStringLiteral("TabGraf"));
        ASSERT_NE(graphTabs, nullptr);
        ASSERT_TRUE(graphTabs->isVisibleTo(&w));
        ASSERT_EQ(graphTabs->count(), 3);
        EXPECT_EQ(graphTabs->geometry().topLeft(), QPoint(surface->width() - 3000 / 15, 240 / 15));
        EXPECT_EQ(graphTabs->width(), 3000 / 15);
        EXPECT_LE(graphTabs->tabRect(2).right(), graphTabs->width() - 1);
        for (const QToolButton* arrow : graphTabs->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisibleTo(graphTabs)) << "scroll arrow " << arrow->objectName().toStdString();
        // The frame reaches up into the part-report bar; the bar lies above it.
        auto* bar = surface->findChild<QGroupBox*>(QStringLiteral("fraData"));
        ASSERT_NE(bar, nullptr);
        ASSERT_LT(graph->y(), bar->geometry().bottom());
        QWidget* atOverlap = surface->childAt(graph->x() + 10, bar->geometry().bottom() - 2);
        EXPECT_TRUE(atOverlap == bar || bar->isAncestorOf(atOverlap)) << (atOverlap ? atOverlap->objectName().toStdString() : "nothing");
    }
}
