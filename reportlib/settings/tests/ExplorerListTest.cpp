// The report explorer's list: column types, sorting by header clicks,
// choosing a row, and the search through its dialog.
#include "ExplorerTestEnv.h"

#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/settings/ui/frmSuche.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;
using com::MemberKind;
using vb::Variant;

namespace {

// Helpers for the list tests. Inside them the plain name ExplorerList means this fixture, so the
// class under test has to be written with its full namespace.
class ExplorerList : public ExplorerTest {
protected:
    /// Records with one value per row in the column "menge" (Quantity), the
    /// fourth column of the default layout, and a root click listing them.
    void listQuantities(const QStringList& values)
    {
        // The order matters: fields first, then records, then DoWork, and only then the click that
        // fills the list. The first value "12" becomes "VDA^L0^A^^^12^^"; L0, L1 and so on tell
        // the rows apart, while the town stays empty.
        describe();
        for (int i = 0; i < values.size(); ++i)
            method(u"AddZarp", QStringLiteral("VDA^L%1^A^^^%2^^").arg(i).arg(values[i]));
        doWork();
        c->NodeClick(root());
    }
    /// A header click as the user makes it.
    void clickHeader(int col)
    {
        // Columns count from 1 here and header sections from 0. The click lands in the middle of
        // the section, away from the edges where a drag would resize it.
        auto* view = qobject_cast<QTableView*>(w->part(QStringLiteral("lvListView")));
        QHeaderView* header = view->horizontalHeader();
        const int x = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // The type the column has after the records listed so far, with col counted from 1.
    QString typeOf(int col) { return c->list().columns()[size_t(col - 1)].type; }
};

// values are handed over in this order; type is expected once they are listed, and ascending after
// one header click.
struct SortCase {
    const char* name;
    const char* locale;
    QStringList values;
    QString type;
    QStringList ascending;
};

// The first click on a header sorts upwards, the second downwards.
TEST_F(ExplorerList, HeaderClicksSortByTheColumnsType)
{
    // The type depends on the order of the values, not just on which occur: "abc", "12", "3" ends
    // as NUMBER, "12", "abc" as STRING. As texts, 105 comes before 12 and 7, since characters are
    // compared; as numbers, 7 comes first. In a NUMBER column, "abc" goes behind the numbers.
    const SortCase cases[] = {
        {"dates", "en_US", {"17.05.23", "03.01.24", "28.11.22"}, "DATE", {"28.11.22", "17.05.23", "03.01.24"}},
        {"numbers", "en_US", {"12", "7", "105"}, "NUMBER", {"7", "12", "105"}},
        {"texts after an empty cell", "en_US", {"12", "", "105", "7"}, "STRING", {"", "105", "12", "7"}},
        {"German decimals and signs", "de_DE", {"10", "1,5", "-12", "2"}, "NUMBER", {"-12", "1,5", "2", "10"}},
        {"a long number keeps its text", "en_US",
         {"1234567890123456789012345", "5"}, "NUMBER", {"5", "1234567890123456789012345"}},
        {"no number first, then numbers", "en_US", {"abc", "12", "3"}, "NUMBER", {"3", "12", "abc"}},
        {"numbers, then no number", "en_US", {"12", "abc"}, "STRING", {"12", "abc"}},
    };
    for (const SortCase& t : cases) {
        SCOPED_TRACE(t.name);
        // Set before the control is made and filled, because "1,5" is one and a half only where
        // the comma is the decimal sign.
        QLocale::setDefault(QLocale(QString::fromLatin1(t.locale)));
        make();
        listQuantities(t.values);
        EXPECT_EQ(typeOf(4), t.type);
        clickHeader(4);
        EXPECT_EQ(column(4), t.ascending);
        clickHeader(4);
        // The second click is expected to give the exact reverse, with empty cells and non-numbers
        // changing ends too.
        QStringList descending = t.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(column(4), descending);
        // The rows carry their other cells with them.
        EXPECT_EQ(column(1).size(), t.values.size());
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ExplorerList, ADateColumnLosesItsTypeToATextAndGetsItBack)
{
    // nextType takes the column's type so far and the next cell's text. A text that is no date
    // takes DATE away and leaves no type, and a later date brings it back. An empty cell leaves
    // DATE alone, and a date also turns STRING into DATE.
    EXPECT_EQ(zarp::settings::ExplorerList::nextType(QStringLiteral("DATE"), QStringLiteral("soon")), QString());
    EXPECT_EQ(zarp::settings::ExplorerList::nextType(QString(), QStringLiteral("01.02.23")), QStringLiteral("DATE"));
    EXPECT_EQ(zarp::settings::ExplorerList::nextType(QStringLiteral("DATE"), QString()), QStringLiteral("DATE"));
    EXPECT_EQ(zarp::settings::ExplorerList::nextType(QStringLiteral("STRING"), QStringLiteral("01.02.23")), QStringLiteral("DATE"));
}

// The sort column outlives the clearing of the list: after the second root click the rows stand as
// 7, 12, 105 and not in store order 12, 7, 105.
TEST_F(ExplorerList, RowsOfALaterFillTakeTheirPlaceByTheSortColumn)
{
    listQuantities({"12", "7", "105"});
    clickHeader(4);
    c->NodeClick(root());
    EXPECT_EQ(column(4), (QStringList{"7", "12", "105"}));
}

TEST_F(ExplorerList, ChoosingARowHandsItsIdentificationToTheHost)
{
    // Two records, so that the row chosen below, L1, is not the first one.
    listQuantities({"12", "7"});
    // Nothing selected: berichtstyp empty and no event.
    let(u"berichtstyp", Variant(QStringLiteral("old")));
    // Return with nothing selected still reaches ChooseRow, which empties the old berichtstyp.
    c->ListKeyDown(13, 0);
    EXPECT_EQ(get(u"berichtstyp").toString(), QString());
    EXPECT_TRUE(events.isEmpty());
    // The grid's current cell does not look chosen until the user picks a row.
    EXPECT_EQ(w->grid().backColorSel(), w->grid().backColor());
    auto* view = qobject_cast<QTableView*>(w->part(QStringLiteral("lvListView")));
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // The tag closes each identification field with "^", while berichtstyp is the bare text of the
    // first cell, so the two differ by that sign.
    EXPECT_EQ(events, (QStringList{"ZarpWork(L1^)", "ende()"}));
    EXPECT_NE(w->grid().backColorSel(), w->grid().backColor());
    EXPECT_EQ(get(u"berichtstyp").toString(), QStringLiteral("L1"));
}

TEST_F(ExplorerList, WithTheToolbarHiddenRowsCarryTheHostsTags)
{
    // Switches FillRow from the identification fields to the host's tags.
    let(u"sbstatusbar_Visible", Variant(false));
    listQuantities({"1", "2", "3"});
    let(u"listview_tag", Variant(QStringLiteral("A,B,C")));
    // The rows listed before the tags were set do not carry them; this click splits the tags and
    // fills the list again.
    c->NodeClick(root());
    auto* view = qobject_cast<QTableView*>(w->part(QStringLiteral("lvListView")));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(events, (QStringList{"ZarpWork(C)", "ende()"}));
    // Also for a row found by a search.
    events.clear();
    // Quantity 3 fits the third record alone. It is listed as the first row but must still hand
    // over "C", as tags go by record number and not by place in the list.
    storeKeys({{QStringLiteral("Suchbegriff1_Feld"), QStringLiteral("Quantity")}, {QStringLiteral("Suchbegriff1"), QStringLiteral("3")}});
    onSearchDialog([](SucheDialog& d) { d.accept(); });
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("Find"))});
    // The grid counts its header as a row, so 2 means one record found.
    ASSERT_EQ(w->grid().rows(), 2);
    view->setFocus();
    // The click selects the row, and Return then chooses it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"ZarpWork(C)", "ende()"}));
}

// One search, told through the keys the dialog loads when it opens. found lists the towns in store
// order; if it is empty, the message that nothing was found is expected as well.
struct SearchCase {
    const char* name;
    std::map<QString, QString> keys;  // saved keys the dialog reads
    QStringList found;                // towns listed
    bool noField1 = false;            // the user empties field box 1
};

TEST_F(ExplorerList, SearchKeysFindTheirRecords)
{
    // Towns and quantities belong together by index: Dresden has 10, berlin has 10abc, ab has 11.
    const QStringList towns{"Cable", "Berlin", "Dresden", "berlin", "ab", "Ab"};
    const QStringList quantities{"9,5", "", "10", "10abc", "11", "x"};
    // "10abc" counts for the range from 10, while "x" and the empty quantity do not. In the range
    // from B to D, Dresden is out because it sorts after the bare "D", and berlin because of its
    // small letter. With any key, "Dres" finds Dresden and 11 finds ab; with all keys, the towns
    // containing "b" shrink to ab, the one with quantity 11.
    const SearchCase cases[] = {
        {"contained, either case", {{"Suchbegriff1_Feld", "Town"}, {"Suchbegriff1", "AB"}}, {"Cable", "ab", "Ab"}},
        {"case-sensitive", {{"Suchbegriff1_Feld", "Town"}, {"Suchbegriff1", "AB"}, {"Suchbegriff1_Case", "1"}}, {}},
        {"whole word", {{"Suchbegriff1_Feld", "Town"}, {"Suchbegriff1", "AB"}, {"Suchbegriff1_Wort", "1"}}, {"ab", "Ab"}},
        {"numbers from 10", {{"Suchbegriff3_Feld", "Quantity"}, {"Suchbegriff3_von", "10"}, {"Suchbegriff3_Datentyp", "1"}},
         {"Dresden", "berlin", "ab"}},
        {"texts from B to D", {{"Suchbegriff3_Feld", "Town"}, {"Suchbegriff3_von", "B"}, {"Suchbegriff3_bis", "D"}, {"Suchbegriff3_Datentyp", "0"}},
         {"Cable", "Berlin"}},
        {"any key", {{"Suchbegriff1_Feld", "Town"}, {"Suchbegriff1", "Dres"}, {"Suchbegriff2_Feld", "Quantity"}, {"Suchbegriff2", "11"}},
         {"Dresden", "ab"}},
        {"all keys", {{"Suchbegriff1_Feld", "Town"}, {"Suchbegriff1", "b"}, {"Suchbegriff2_Feld", "Quantity"}, {"Suchbegriff2", "11"}, {"AlleBegriffe", "1"}},
         {"ab"}},
        {"a text without a field", {{"Suchbegriff1", "Cable"}}, {}, true},
    };
    for (const SearchCase& t : cases) {
        SCOPED_TRACE(t.name);
        // A new control for each case, so no search state is left from the case before.
        make();
        describe();
        for (int i = 0; i < towns.size(); ++i)
            method(u"AddZarp", QStringLiteral("VDA^L%1^A^^^%2^%3^").arg(i).arg(quantities[i], towns[i]));
        doWork();
        // Each case starts from a store holding only its keys.
        platform::UserSettings().remove(QStringLiteral("Zarp"), QStringLiteral("Settings"));
        // Stored before the search is called, since the dialog reads its keys on opening.
        storeKeys(t.keys);
        // Set up just for the cases that expect the message, and kept alive until the search has
        // run.
        std::unique_ptr<zarp::testing::TestPrompter> prompter;
        if (t.found.isEmpty()) {
            prompter = std::make_unique<zarp::testing::TestPrompter>();
            prompter->answerMessage(platform::Prompter::Ok, QStringLiteral("No data found."));
        }
        const bool noField1 = t.noField1;
        onSearchDialog([noField1](SucheDialog& d) {
            // Index -1 leaves a combo box without a current entry. The text then belongs to no
            // field, and "Cable" finds nothing although a town has that name.
            if (noField1)
                static_cast<QComboBox*>(d.part(QStringLiteral("comBox(0)")))->setCurrentIndex(-1);
            d.accept();
        });
        c->CtrlShortcut(70);  // Ctrl+F
        // Column 5 holds the town.
        EXPECT_EQ(column(5), t.found);
    }
}

// Opens the dialog three times: cancelled, confirmed, and once more to see what the second opening
// saved.
TEST_F(ExplorerList, TheDialogWritesItsKeysOnOkAndNotOnCancel)
{
    listQuantities({"1"});
    // The handler is put in place before each Find, because ShowSearch runs the dialog to its end
    // before it returns.
    onSearchDialog([](SucheDialog& d) {
        static_cast<QComboBox*>(d.part(QStringLiteral("comBox(0)")))->setCurrentText(QStringLiteral("Town"));
        static_cast<QLineEdit*>(d.part(QStringLiteral("txtSuche(0)")))->setText(QStringLiteral("Kiel"));
        static_cast<QCheckBox*>(d.part(QStringLiteral("chkAnzahl")))->setChecked(false);
        QTest::mouseClick(static_cast<QPushButton*>(d.part(QStringLiteral("btnCancel"))), Qt::LeftButton);
    });
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("Find"))});
    // Reads back empty, as the changed boxes were dropped along with the dialog.
    EXPECT_EQ(stored(QStringLiteral("Suchbegriff1")), QString());
    EXPECT_EQ(stored(QStringLiteral("ExplorerAnzahl")), QString());
    EXPECT_EQ(column(1), QStringList{"L0"});  // the list as it was

    zarp::testing::TestPrompter prompter;
    // No record has a town, so the search for Kiel lists nothing and the message has to be
    // answered.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("No data found."));
    onSearchDialog([](SucheDialog& d) {
        static_cast<QComboBox*>(d.part(QStringLiteral("comBox(0)")))->setCurrentText(QStringLiteral("Town"));
        static_cast<QLineEdit*>(d.part(QStringLiteral("txtSuche(0)")))->setText(QStringLiteral("Kiel"));
        static_cast<QCheckBox*>(d.part(QStringLiteral("chkAnzahl")))->setChecked(false);
        static_cast<QRadioButton*>(d.part(QStringLiteral("optBereich(2)")))->setChecked(true);
        QTest::mouseClick(static_cast<QPushButton*>(d.part(QStringLiteral("btnOk"))), Qt::LeftButton);
    });
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("Find"))});
    EXPECT_EQ(stored(QStringLiteral("Suchbegriff1_Feld")), QStringLiteral("Town"));
    EXPECT_EQ(stored(QStringLiteral("Suchbegriff1")), QStringLiteral("Kiel"));
    // The cleared check box is written as "0", which differs from the key not being there at all.
    EXPECT_EQ(stored(QStringLiteral("ExplorerAnzahl")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Suchbegriff3_Datentyp")), QStringLiteral("2"));
    // The second search text was left untouched and stays empty.
    EXPECT_EQ(stored(QStringLiteral("Suchbegriff2")), QString());
    // Only the header row remains: RunSearch clears the list before it looks for matches, so a
    // failed search does not keep the old rows.
    EXPECT_EQ(w->grid().rows(), 1);

    // The next opening shows the keys of the last OK.
    onSearchDialog([](SucheDialog& d) {
        EXPECT_EQ(static_cast<QLineEdit*>(d.part(QStringLiteral("txtSuche(0)")))->text(), QStringLiteral("Kiel"));
        EXPECT_EQ(static_cast<QComboBox*>(d.part(QStringLiteral("comBox(0)")))->currentText(), QStringLiteral("Town"));
        EXPECT_TRUE(static_cast<QRadioButton*>(d.part(QStringLiteral("optBereich(2)")))->isChecked());
        // Leaves by cancel, so this look at the boxes starts no search.
        d.reject();
    });
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("Find"))});
}

// An OK whose keys the settings store does not take tells the user why,
// and the search runs all the same. Another program holds the store's
// lock, or its folder takes no files.
TEST_F(ExplorerList, AnOkTheStoreDoesNotTakeIsToldAndTheSearchRuns)
{
    // The path has to be set before the defaults are reset, so that the user store fetched next is
    // the file in the test's config folder. The obstacles are then laid against that very file.
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    const QString store = platform::RegistryStore::user().filePath();
    listQuantities({"1"});
    for (const zarp::testing::StoreObstacle& k : zarp::testing::storeObstacles(store, path(QStringLiteral("config")))) {
        SCOPED_TRACE(k.name);
        onSearchDialog([](SucheDialog& d) {
            static_cast<QComboBox*>(d.part(QStringLiteral("comBox(0)")))->setCurrentText(QStringLiteral("Town"));
            static_cast<QLineEdit*>(d.part(QStringLiteral("txtSuche(0)")))->setText(QStringLiteral("Kiel"));
            QTest::mouseClick(static_cast<QPushButton*>(d.part(QStringLiteral("btnOk"))), Qt::LeftButton);
        });
        {
            // Holds the obstacle for this block only. It is gone again when the stored key is read
            // below.
            const auto obstacle = k.obstruct();
            zarp::testing::TestPrompter prompter;
            // Two messages in this order: the failed saving is told first, then the search runs
            // and finds no Kiel.
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The settings were not saved."))
                .answerMessage(platform::Prompter::Ok, QStringLiteral("No data found."));
            call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("Find"))});
            ASSERT_FALSE(prompter.seen().isEmpty());
            // The message must name the cause that belongs to this obstacle, not just say that
            // saving failed.
            EXPECT_TRUE(prompter.seen()[0].text.contains(QString::fromLatin1(k.why))) << prompter.seen()[0].text.toStdString();
        }
        // The store can be read again here and shows that nothing of the refused OK reached it.
        EXPECT_EQ(stored(QStringLiteral("Suchbegriff1")), QString());
    }
}

// Works on the dialog's model alone, without opening a window.
TEST_F(ExplorerList, TheFieldBoxesListTheLabelsSorted)
{
    // Items are added out of order, and each field box must still list Bericht before Teil.
    frmSuche model(zarp::platform::Prompter::installed());
    model.AddItem(QStringLiteral("Teil"));
    model.AddItem(QStringLiteral("Bericht"));
    for (const QStringList& items : model.comBoxItems)
        EXPECT_EQ(items, (QStringList{"Bericht", "Teil"}));
    // A saved data type the options do not have leaves the caller's.
    storeKeys({{QStringLiteral("Suchbegriff3_Datentyp"), QStringLiteral("7")}});
    // Set before ReadSettings, which would replace it if the stored 7 were a type the options
    // have.
    model.setDatentyp(1);
    model.ReadSettings();
    EXPECT_EQ(model.datentyp(), 1);
    // No key for the count box was stored here, and it reads as checked.
    EXPECT_EQ(model.chkAnzahl, 1);
}

}  // namespace
