#include "host/tests/DeskTestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <functional>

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

namespace {

/// Clicks cell (row, column) of the view's model as a user does.
void clickCell(QTableView* grid, int row, int column)
{
    const QModelIndex idx = grid->model()->index(row, column);
    grid->scrollTo(idx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    QApplication::processEvents();
}

/// Types text as a user does: each key goes to the widget that has the focus then.
void typeText(const QString& text)
{
    for (const QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QApplication::processEvents();
    }
}

QString shownCell(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

}  // namespace

TEST_F(MaskKeyboardTest, TypingAfterAMoveOutOfTheCellEditorLandsInTheCellItShows)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QTableView* grid = shownGrid(w);
    ASSERT_NE(grid, nullptr);
    // View columns of the dimensions grid: 2 kind of dimension, 3 kind of
    // characteristic; view row r is characteristic r + 1.
    const int kDimension = 2, kCharacteristic = 3;
    ASSERT_EQ(grid->model()->headerData(kDimension, Qt::Horizontal).toString(), QStringLiteral("Maßart"));
    ASSERT_EQ(grid->model()->headerData(kCharacteristic, Qt::Horizontal).toString(), QStringLiteral("Merkmalsart"));
    const struct {
        const char* name;
        int row, from, to;
        std::function<void(QWidget* editor)> move;
    } cases[] = {
        {"Tab", 11, kDimension, kCharacteristic, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"Shift+Tab", 12, kCharacteristic, kDimension, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Right arrow", 13, kDimension, kCharacteristic, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Right); }},
        {"click", 14, kCharacteristic, kDimension, [&](QWidget*) { clickCell(grid, 14, kDimension); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(grid, c.row, c.from);
        typeText(QStringLiteral("m"));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor->parentWidget() == grid) << describe(editor).toStdString();
        typeText(QStringLiteral("m"));
        c.move(editor);
        QApplication::processEvents();
        typeText(QStringLiteral("Thread"));
        // Leaving the cell: a click on another one.
        clickCell(grid, c.row, 4);
        EXPECT_EQ(shownCell(grid, c.row, c.from), QStringLiteral("mm"));
        EXPECT_EQ(shownCell(grid, c.row, c.to), QStringLiteral("Thread"));
    }
}
