#include "host/tests/DeskTestEnv.h"

#include "platform/registry/UserSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::UserSettings;

namespace {

QString formCloseSetting()
{
    return UserSettings().get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormClose"), QStringLiteral("0"));
}

/// Height of the form view on the screen; 0 when it is hidden.
int formViewHeight(const MainWindow& w)
{
    const auto* form = w.findChild<QGroupBox*>(QStringLiteral("fraForm"));
    return form && form->isVisibleTo(&w) ? form->height() : 0;
}

}  // namespace

/// The desktop window with the German sample opened through File > Open, shown.
class ViewMenuTest : public DeskWindowTest {
protected:
    void openSampleShown(MainWindow& w)
    {
        openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
        ASSERT_TRUE(w.docOpen());
        w.resize(1200, 900);
        w.show();
    }
};

TEST_F(ViewMenuTest, ViewFormClosesTheFormViewAndOpensItAgainAtItsSetHeight)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openSampleShown(w));
    QAction* viewForm = w.item(QStringLiteral("mnuViewBild"));
    ASSERT_TRUE(viewForm->isEnabled());
    ASSERT_TRUE(viewForm->isChecked());
    ASSERT_GT(formViewHeight(w), 0);

    viewForm->trigger();
    EXPECT_FALSE(viewForm->isChecked());
    EXPECT_EQ(formViewHeight(w), 0);
    EXPECT_EQ(formCloseSetting(), QStringLiteral("1"));
    EXPECT_TRUE(w.reportControl()->invoke(u"m_bFormClose", MemberKind::PropertyGet).toBool());

    // Reopened at the height the user set last (twips, 15 per pixel).
    UserSettings().save(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormHeight"), QStringLiteral("3000"));
    viewForm->trigger();
    EXPECT_TRUE(viewForm->isChecked());
    EXPECT_EQ(formViewHeight(w), 3000 / 15);
    EXPECT_EQ(formCloseSetting(), QStringLiteral("0"));
    EXPECT_FALSE(w.reportControl()->invoke(u"m_bFormClose", MemberKind::PropertyGet).toBool());
}

TEST_F(ViewMenuTest, TheFormViewCountsTheLinesAndPagesOfThePartReportItShows)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openSampleShown(w));
    const auto label = [&](const char* name) {
        const auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    };
    QTabBar* maskTabs = nullptr;
    for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>())
        if (t->objectName() != u"TabGraf" && t->isVisibleTo(&w))
            maskTabs = t;
    ASSERT_NE(maskTabs, nullptr);
    // The sample holds 3, 30, 9 and 11 characteristics in its part reports.
    // The cover sheet counts all of them and has one page; the dimension
    // report's measured values and wrapped names need 91 to 120 grid lines, on pages of 30
    // lines (grid height 10205 twips at 340 per line). The desktop prints
    // values with their line's decimals (automatic decimals), which keeps
    // measured values such as 95.93 from wrapping as 95.930 did.
    const struct {
        int tab;
        const char* positions;
        const char* pages;
    } cases[] = {
        {2, " 30", " 4"},  // dimensions
        {1, " 3", " 1"},   // results
        {0, "53", " 1"},   // cover sheet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(maskTabs->tabText(c.tab).toStdString());
        QTest::mouseClick(maskTabs, Qt::LeftButton, {}, maskTabs->tabRect(c.tab).center());
        ASSERT_EQ(maskTabs->currentIndex(), c.tab);
        EXPECT_EQ(label("lblAnzmerk"), QString::fromLatin1(c.positions));
        EXPECT_EQ(label("lblAnzpage"), QString::fromLatin1(c.pages));
        EXPECT_EQ(label("lblAktpage"), QStringLiteral(" 1"));
    }
}
