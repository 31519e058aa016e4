// The check list window as the user sees it: opened through the list's
// Show with the window installed, worked with mouse and keys.
#include <gtest/gtest.h>

#include "reportlib/foundation/frmMerkKopie.h"
#include "reportlib/foundation/ui/MerkKopieDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using zarp::foundation::frmMerkKopie;
using zarp::foundation::MerkKopieDialog;

namespace {

// Each test gets a fresh list of three rows; the window itself exists only while show runs, so
// what the user chose is checked on liste afterwards.
class MerkKopieWindow : public ::testing::Test {
protected:
    // The captions go by position: the first is the window title, the second the back button, the
    // fourth the cancel button. ButtonSetzen(2) puts the fifth, Export, on the OK button.
    frmMerkKopie liste{{QStringLiteral("Merkmale übernehmen"), QStringLiteral("< Zurück"), QStringLiteral("Übernehmen"),
                        QStringLiteral("Abbrechen"), QStringLiteral("Export"), QStringLiteral("Import")}};

    void SetUp() override
    {
        MerkKopieDialog::install();
        liste.addSpalte(QStringLiteral("Nr"), 1000);
        liste.addSpalte(QStringLiteral("Merkmal"), 1500);
        // An empty heading with width 0 makes a column the window hides; the rows keep their
        // zero-padded key there.
        liste.addSpalte(QString(), 0);
        // The second argument is the row's tag, which gewaehlteTags gives back in place of the
        // cell texts.
        liste.addZeile({QStringLiteral("1"), QStringLiteral("Länge"), QStringLiteral("0000001")}, QStringLiteral("1^Länge^10^"));
        liste.addZeile({QStringLiteral("2"), QStringLiteral("Breite"), QStringLiteral("0000002")}, QStringLiteral("2^Breite^20^"));
        liste.addZeile({QStringLiteral("3"), QStringLiteral("Höhe"), QStringLiteral("0000003")}, QStringLiteral("3^Höhe^30^"));
    }
    // The shower is shared beyond this fixture, so it is emptied to keep later tests from opening
    // a window.
    void TearDown() override { frmMerkKopie::setShower({}); }

    /// Shows the list and runs `work` on its window while it is open.
    void show(const std::function<void(MerkKopieDialog&)>& work)
    {
        bool ran = false;
        // Show blocks while the window is open, so the work is queued beforehand and runs in the
        // window's own event loop. The lambda holds ran and work by reference and must therefore
        // run before Show returns.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<MerkKopieDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ran = true;
            work(*d);
            // Work that pressed a button has already closed the window, and its result must stand.
            // Otherwise reject closes it here, or Show would never return.
            if (d->isVisible())
                d->reject();
        });
        liste.Show();
        EXPECT_TRUE(ran);
    }
    static QRect itemRect(MerkKopieDialog& d, int row)
    {
        // The rectangle is in viewport coordinates, so clicks must go to the list's viewport, not
        // to the list or dialog.
        return d.listView()->visualItemRect(d.listView()->topLevelItem(row));
    }
};

}  // namespace

TEST_F(MerkKopieWindow, ShowsTheColumnsAndAllRowsSelected)
{
    liste.ButtonSetzen(2);
    show([](MerkKopieDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Merkmale übernehmen"));
        EXPECT_EQ(d.okButton()->text(), QStringLiteral("Export"));
        EXPECT_EQ(d.backButton()->text(), QStringLiteral("< Zurück"));
        EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("Abbrechen"));
        EXPECT_TRUE(d.okButton()->isDefault());
        QTreeWidget* l = d.listView();
        EXPECT_EQ(l->headerItem()->text(0), QStringLiteral("Nr"));
        EXPECT_EQ(l->headerItem()->text(1), QStringLiteral("Merkmal"));
        // 1000 and 1500 twips at 15 twips a pixel; the sort key is hidden.
        EXPECT_EQ(l->columnWidth(0), 67);
        // 1500 / 15 is exactly 100, while 1000 / 15 = 66.7 is rounded to 67.
        EXPECT_EQ(l->columnWidth(1), 100);
        EXPECT_TRUE(l->isColumnHidden(2));
        ASSERT_EQ(l->topLevelItemCount(), 3);
        EXPECT_EQ(l->topLevelItem(1)->text(1), QStringLiteral("Breite"));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(l->topLevelItem(i)->isSelected()) << i;
        EXPECT_EQ(l->selectionMode(), QAbstractItemView::ExtendedSelection);
        // 6870 x 4650 twips.
        EXPECT_EQ(d.size(), QSize(458, 310));
    });
    // The work pressed nothing, so the reject in show ended the window, which counts as a cancel.
    EXPECT_EQ(liste.m_iResult, -1);
}

TEST_F(MerkKopieWindow, AcceptTakesTheRowsLeftSelected)
{
    show([](MerkKopieDialog& d) {
        // Ctrl-click drops the middle row from the selection.
        QTest::mouseClick(d.listView()->viewport(), Qt::LeftButton, Qt::ControlModifier, itemRect(d, 1).center());
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(liste.m_iResult, 1);
    EXPECT_TRUE(liste.m_bOk);
    // The tags come in row order, without the deselected second row.
    EXPECT_EQ(liste.gewaehlteTags(), (QStringList{QStringLiteral("1^Länge^10^"), QStringLiteral("3^Höhe^30^")}));
}

TEST_F(MerkKopieWindow, BackAndCancelEndWithoutTakingTheSelection)
{
    const struct {
        const char* name;
        std::function<void(MerkKopieDialog&)> press;
        int16_t result;
    } cases[] = {
        {"Back", [](MerkKopieDialog& d) { QTest::mouseClick(d.backButton(), Qt::LeftButton); }, 0},
        {"Cancel", [](MerkKopieDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }, -1},
        {"Escape", [](MerkKopieDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, -1},
    };
    // The cases share one list, so each Show has to set the result anew.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        show([&](MerkKopieDialog& d) {
            // A plain click leaves just the first row selected in the window; the three tags
            // counted below show that this never reached the list.
            QTest::mouseClick(d.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect(d, 0).center());
            k.press(d);
        });
        EXPECT_EQ(liste.m_iResult, k.result);
        EXPECT_FALSE(liste.m_bOk);
        EXPECT_EQ(liste.gewaehlteTags().size(), 3);
    }
}

TEST_F(MerkKopieWindow, ResizingMovesListAndButtons)
{
    show([](MerkKopieDialog& d) {
        d.resize(600, 400);
        QApplication::processEvents();
        // Button sizes are taken from the window, so the expected positions hold for whatever size
        // the buttons have.
        const QSize ok = d.okButton()->size(), cancel = d.cancelButton()->size(), back = d.backButton()->size();
        // Margins of 100, 50, 200 and 2000 twips in pixels.
        EXPECT_EQ(d.listView()->geometry(), QRect(7, 0, 593, 400 - 2 * ok.height()));
        EXPECT_EQ(d.cancelButton()->pos(), QPoint(600 - cancel.width() - 7, 400 - cancel.height() - 3));
        EXPECT_EQ(d.okButton()->pos(), QPoint(600 - cancel.width() - 13 - ok.width(), 400 - cancel.height() - 3));
        // The back button is placed from the right edge by the OK button's width, not from its
        // neighbour. With buttons 80 pixels wide, cancel would start at 513, OK at 427 and back at
        // 307.
        EXPECT_EQ(d.backButton()->pos(), QPoint(600 - ok.width() - 133 - back.width(), 400 - ok.height() - 3));
        EXPECT_TRUE(d.listView()->hasFocus() || QApplication::focusWidget() == d.listView());
    });
}
