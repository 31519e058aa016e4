/*
 * Exercises a selection list whose source and target depend on the kind passed to FillKatalog: the
 * caller's string, the library's working modes, the label kinds from a callback, or the origin
 * names. Filling selects the first entry, select moves the choice, and choose or cancel writes the
 * position or -1. That answer goes to m_iResult, except for the working modes, where it goes to
 * the shared HostModes. The window and the installable shower drive the same model, so the tests
 * reset the shared state around each case.
 */
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/ui/KatalogDialog.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using zarp::dialogs::frmKatalog;
using zarp::dialogs::KatalogDialog;

namespace {

// Library state and the shower are shared by the whole process. Both are cleared after each test
// so that a working mode or a shower set in one cannot decide the next.
class KatalogListTest : public ::testing::Test {
protected:
    void SetUp() override { zarp::foundation::resetLibraryState(); }
    void TearDown() override
    {
        frmKatalog::setShower({});
        zarp::foundation::resetLibraryState();
    }
};

TEST_F(KatalogListTest, ListModeShowsTheNamesBeforeTheDollarAndAnswersTheCallersPosition)
{
    struct Row {
        const char* list;
        QStringList shown;
        bool ok;
    };
    // An entry counts only when "^" ends it, so "single" gives an empty list. The part from "$" on
    // is cut off: "B$7^" is shown as B but keeps its position 1.
    const Row rows[] = {
        {"A^B$7^C^", {"A", "B", "C"}, true},
        {"Suppliers^Customers/Internal^", {"Suppliers", "Customers/Internal"}, true},
        {"single", {}, false},
        {"", {}, false},
    };
    for (const Row& r : rows) {
        frmKatalog k;
        k.FillKatalog(3, QString::fromUtf8(r.list));
        EXPECT_EQ(k.entries(), r.shown) << r.list;
        EXPECT_EQ(k.okEnabled(), r.ok) << r.list;
        EXPECT_EQ(k.selected(), r.shown.isEmpty() ? -1 : 0) << r.list;
    }
    frmKatalog k;
    k.FillKatalog(3, QStringLiteral("A^B$7^C^"));
    k.select(2);
    k.choose();
    EXPECT_EQ(k.m_iResult, 2);
    // Cancel overwrites an earlier choice, here 2, so the last call decides.
    k.cancel();
    EXPECT_EQ(k.m_iResult, -1);
}

TEST_F(KatalogListTest, WorkingModeListWritesTheLibrarysWorkingModeNotTheResult)
{
    auto& mm = zarp::foundation::lib<zarp::foundation::HostModes>();
    // Starting from 2 shows that filling the list already writes the working mode: it is 0 before
    // anything is chosen.
    mm.ArbeitsModus = 2;
    frmKatalog k;
    k.FillKatalog(1, QString());
    EXPECT_EQ(k.entries(), (QStringList{"Supplier", "Buyer", "Internal"}));
    EXPECT_EQ(mm.ArbeitsModus, 0);
    k.select(1);
    k.choose();
    EXPECT_EQ(mm.ArbeitsModus, 1);
    k.cancel();
    // A cancelled choice leaves -1 in the shared working mode, and m_iResult stays 0, so it cannot
    // tell a caller of this kind about the cancel.
    EXPECT_EQ(mm.ArbeitsModus, -1);
    EXPECT_EQ(k.m_iResult, 0);
}

TEST_F(KatalogListTest, OriginAndLabelKindListsAndShowWithoutADialogLayerCancels)
{
    auto& mm = zarp::foundation::lib<zarp::foundation::ReportTypeSettings>();
    mm.HerkunftNamen = {"ZAZ", "SPC", "II", "OGI", "CPL"};
    frmKatalog origins;
    origins.FillKatalog(4, QStringLiteral("ignored^"));
    EXPECT_EQ(origins.entries(), (QStringList{"ZAZ", "SPC", "II", "OGI", "CPL"}));

    // Unlike the caller's list, label kinds without a "$" are left out: "plain" disappears and Big
    // moves up to position 1.
    frmKatalog::setLabelKindSource([] { return QStringLiteral("Small$1^plain^Big$2^"); });
    frmKatalog labels;
    labels.FillKatalog(2, QString());
    EXPECT_EQ(labels.entries(), (QStringList{"Small", "Big"}));
    frmKatalog::setLabelKindSource([] { return QStringLiteral("plain^"); });
    frmKatalog none;
    none.FillKatalog(2, QString());
    EXPECT_TRUE(none.entries().isEmpty());
    EXPECT_FALSE(none.okEnabled());
    // The source is static as well and is taken out here; labels keeps the entries it was filled
    // with.
    frmKatalog::setLabelKindSource({});

    labels.Show();
    EXPECT_EQ(labels.m_iResult, -1);
    frmKatalog::setShower([](frmKatalog& k) {
        k.select(1);
        k.choose();
    });
    labels.Show();
    EXPECT_EQ(labels.m_iResult, 1);
}

TEST_F(KatalogListTest, WindowChoosesTheSelectedRowAndCancelsOnReject)
{
    frmKatalog k;
    k.m_strFormCaption = QStringLiteral("Select Excel Export Template");
    k.FillKatalog(3, QStringLiteral("one^two^three^"));
    {
        KatalogDialog w(k);
        EXPECT_EQ(w.windowTitle(), "Select Excel Export Template");
        ASSERT_EQ(w.listWidget()->count(), 3);
        EXPECT_EQ(w.listWidget()->currentRow(), 0);
        w.listWidget()->setCurrentRow(2);
        w.okButton()->click();
        EXPECT_EQ(k.m_iResult, 2);
    }
    {
        // A second window on the same model: its reject replaces the 2 chosen through the first
        // one.
        KatalogDialog w(k);
        w.reject();
        EXPECT_EQ(k.m_iResult, -1);
    }
    frmKatalog empty;
    empty.FillKatalog(3, QString());
    KatalogDialog w(empty);
    EXPECT_FALSE(w.okButton()->isEnabled());
    EXPECT_EQ(w.windowTitle(), "ZARP Catalogue");
    // accept is called directly because the disabled button would swallow a click. With no entry
    // to choose, the answer is the same -1 as for a cancel.
    w.accept();
    EXPECT_EQ(empty.m_iResult, -1);
}

}  // namespace
