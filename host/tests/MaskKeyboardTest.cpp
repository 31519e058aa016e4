#include "host/tests/DeskTestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::vb::Variant;

/// The desktop window with the German sample opened and shown, active, as a
/// user sees it; keys and clicks go to its widgets.
class MaskKeyboardTest : public DeskWindowTest {
protected:
    void openShown(MainWindow& w)
    {
        openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
        ASSERT_TRUE(w.docOpen());
        w.resize(1200, 900);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
    }
    static QTabBar* maskTabs(MainWindow& w)
    {
        for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>())
            if (t->objectName() != u"TabGraf" && t->isVisibleTo(&w))
                return t;
        return nullptr;
    }
    static QTableView* shownGrid(MainWindow& w)
    {
        for (QTableView* v : w.reportContainer()->findChildren<QTableView*>())
            if (QLatin1String(v->metaObject()->className()) == QLatin1String("zarp::mask::MaskGridView") && v->isVisibleTo(&w))
                return v;
        return nullptr;
    }
    static QString describe(QWidget* f)
    {
        if (!f)
            return QStringLiteral("<none>");
        QString s = QString::fromLatin1(f->metaObject()->className()) + u' ' + f->objectName();
        for (QWidget* p = f->parentWidget(); p; p = p->parentWidget())
            s += QStringLiteral(" < ") + QString::fromLatin1(p->metaObject()->className()) + u' ' + p->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(f))
            s += QStringLiteral(" text=") + e->text() + QStringLiteral(" sel=") + e->selectedText();
        return s;
    }
};

TEST_F(MaskKeyboardTest, ATabOfAPartReportPutsTheFocusOnItsGrid)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    auto* enclosures = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    ASSERT_NE(enclosures, nullptr);
    const QString count = enclosures->text();
    // Tabs 2 to 4 are the part reports, each a page with only its grid.
    for (const int tab : {2, 3, 4, 2}) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QApplication::processEvents();
        QTableView* grid = shownGrid(w);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->hasFocus()) << describe(QApplication::focusWidget()).toStdString();
    }
    // The first digit typed goes into the grid, not over the count.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    EXPECT_EQ(enclosures->text(), count);
}
