// The collective entry control as a host uses it: made by ProgID from the
// built library, placed in a window, its mask built and filled late-bound
// by name, with the real mask control embedded; the user clicks and types
// in the mask's grids and presses its toolbar keys, and the host sees the
// control's events.
#include "HostedControlTest.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <functional>

using zarp::com::Args;
using zarp::com::MemberKind;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// A named namespace: the test files are compiled as one unit.
namespace sammel_tests {

constexpr MemberKind Let = MemberKind::PropertyLet;

// Toolbar positions of the mask's keys: the edit menu (its first entry
// clears the mask), save, and the OK key that tool set 2 puts on the save place.
constexpr int kEditMenu = 6, kSave = 24, kOk = 24;

/// Two articles with their lines as a host loads them: grid 1 rows, then
/// lines for grid 2 under their article numbers.
const QStringList kArticleRows{"100^Bolt^", "200^Nut^"};
const QStringList kLines{"100^1.5^a^", "200^2.5^^", "100^1.6^b^"};

/// Events one to a line, for readable failures.
std::string text(const QStringList& events) { return events.join(u'\n').toStdString(); }

/// A collective entry made by ProgID in a shown window; its events written
/// down as "Name arg ...".
class SammelByProgId : public maskctl_testenv::HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        window->resize(900, 700);
        ASSERT_NO_FATAL_FAILURE(createControl(QStringLiteral("HxMenue.Sammel"), QSize(900, 700)));
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    /// The host's mask: the order field and "$visi" above grid 1 (article,
    /// name) and grid 2 (article, value, note). Tool set 4 makes the mask
    /// close its send with the end marker; tool set 2 then puts OK and
    /// cancel on the toolbar.
    void buildMask(bool okKeys = true)
    {
        call(u"ClearMask");
        let(u"MaskenName", Variant(QStringLiteral("Sammel")));
        // Places in twips: the two fields side by side, grid 1 below them, grid 2 below grid 1.
        for (const char* line : {"Order,anr,1200,200,2000,285,20,73,1,0,,0", "Article,$visi,4800,200,2000,285,20,73,1,0,,0",
                                 ",,200,800,12000,3000,15,1000,1,0,,,,,grid,500,", ",,200,4000,12000,5000,15,1000,1,0,,,,,grid,500,"})
            call(u"AddMaskPos", {Variant(QString::fromLatin1(line))});
        call(u"CreateFields");
        for (const char* column : {"POSI=art,Article,20,1200,0,I,0,0,1,0,", "POSI=name,Name,20,1500,0,I,0,0,1,0,"})
            call(u"AddScrollData", {Variant(int16_t(1)), Variant(QString::fromLatin1(column)), Variant(false)});
        call(u"AddScrollData", {Variant(int16_t(1)), Variant(QString()), Variant(true)});
        for (const char* column : {"POSI=art,Article,20,1200,0,I,0,0,1,0,", "POSI=wert,Value,20,1200,0,I,0,0,1,0,", "POSI=note,Note,20,1500,0,I,0,0,1,0,"})
            call(u"AddScrollData", {Variant(int16_t(2)), Variant(QString::fromLatin1(column)), Variant(false)});
        call(u"AddScrollData", {Variant(int16_t(2)), Variant(QString()), Variant(true)});
        call(u"ArrangeFields");
        let(u"Toolbar", Variant(true));
        let(u"Toolmode", Variant(int16_t(4)));
        if (okKeys)
            let(u"Toolmode", Variant(int16_t(2)));
    }
    /// Header, article rows and lines as the host loads them; then Work.
    void load(const QStringList& articles = kArticleRows, const QStringList& lines = kLines, int16_t lineGrid = 2)
    {
        call(u"AddData", {Variant(QStringLiteral("A1^^"))});
        for (const QString& row : articles)
            call(u"AddScroll", {Variant(int16_t(1)), Variant(row)});
        for (const QString& line : lines)
            call(u"AddScroll", {Variant(lineGrid), Variant(line)});
        call(u"Work");
        QApplication::processEvents();
        findGrids();
        events.clear();
    }
    void findGrids()
    {
        grids = partsOfClass<QTableView>("zarp::mask::MaskGridView");
        ASSERT_EQ(grids.size(), 2);
    }
    /// A mouse click on a cell of grid 1 or 2 (rows and columns from 1).
    void click(int grid, int row, int col)
    {
        QTableView* v = grids[grid - 1];
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row - 1, col - 1)).center());
        QApplication::processEvents();
    }
    /// The filled rows of grid 2 as the user sees them, "^" after each cell.
    QStringList lineGrid() const
    {
        QStringList rows;
        QAbstractItemModel* m = grids[1]->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QString row;
            bool filled = false;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString text = m->index(r, c).data().toString();
                filled = filled || !text.isEmpty();
                row += text + u'^';
            }
            if (filled)
                rows << row;
        }
        return rows;
    }
    QAction* toolbarKey(int pos) const
    {
        auto* bar = surface->findChild<QToolBar*>(QStringLiteral("Toolbar2"));
        return bar ? bar->actions().value(pos - 1) : nullptr;
    }
    void press(int pos)
    {
        QAction* a = toolbarKey(pos);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isVisible());
        a->trigger();
        QApplication::processEvents();
    }
    /// What the host received of the data, in order.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(QLatin1String("SendData ")) || e.startsWith(QLatin1String("SendScrollData ")) || e == QLatin1String("ende"))
                out << e;
        return out;
    }

    QList<QTableView*> grids;
};

TEST_F(SammelByProgId, OkSendsTheHeaderThenEveryArticleRowFollowedByItsStoredLines)
{
    buildMask();
    // A line without an article number is dropped; a line for grid 3 is
    // kept like one for grid 2.
    load(kArticleRows, kLines + QStringList{"^lost^^"});
    call(u"AddScroll", {Variant(int16_t(3)), Variant(QStringLiteral("200^3.5^x^"))});
    EXPECT_TRUE(lineGrid().isEmpty()) << "the lines are kept, not shown";
    EXPECT_FALSE(grids[1]->isEnabled()) << "grid 2 waits for an article";
    press(kOk);
    // The mask sends grid 1's empty entry row too; it has no article.
    EXPECT_EQ(text(sent()), text({"SendData A1^^", "SendScrollData 1 100^Bolt^", "SendScrollData 2 100^1.5^a^", "SendScrollData 2 100^1.6^b^",
                                  "SendScrollData 1 200^Nut^", "SendScrollData 2 200^2.5^^", "SendScrollData 2 200^3.5^x^", "SendScrollData 1 ^^",
                                  "SendData HXMENUE_ENDE", "ende"}));
}

TEST_F(SammelByProgId, ManyArticlesAndLongArticlesArriveWhole)
{
    buildMask();
    // Twelve articles grow the store past its first eleven slots, 150 lines
    // of one article its line array past index 100.
    QStringList articles, lines, expected{"SendData A1^^"};
    for (int i = 0; i < 12; ++i) {
        articles << QStringLiteral("P%1^Part %1^").arg(i);
        expected << QStringLiteral("SendScrollData 1 P%1^Part %1^").arg(i);
        const int count = i == 3 ? 150 : 1;
        for (int k = 0; k < count; ++k) {
            lines << QStringLiteral("P%1^%2^^").arg(i).arg(k);
            expected << QStringLiteral("SendScrollData 2 P%1^%2^^").arg(i).arg(k);
        }
    }
    expected << QStringLiteral("SendScrollData 1 ^^") << QStringLiteral("SendData HXMENUE_ENDE") << QStringLiteral("ende");
    load(articles, lines);
    press(kOk);
    EXPECT_EQ(text(sent()), text(expected));
}

TEST_F(SammelByProgId, ClickingAnArticleShowsItsLinesAndItsNumber)
{
    buildMask();
    load();
    const struct {
        const char* name;
        int row;
        QStringList lines;
        bool enabled;
        QString visi;
    } cases[] = {
        {"first article", 1, {"100^1.5^a^", "100^1.6^b^"}, true, "100"},
        {"second article", 2, {"200^2.5^^"}, true, "200"},
        {"the same article again keeps grid 2", 2, {"200^2.5^^"}, true, "200"},
        {"the empty row clears and disables grid 2", 3, {}, false, ""},
        {"back to the first", 1, {"100^1.5^a^", "100^1.6^b^"}, true, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        click(1, c.row, 1);
        EXPECT_EQ(lineGrid(), c.lines);
        EXPECT_EQ(grids[1]->isEnabled(), c.enabled);
        EXPECT_EQ(events.filter(QStringLiteral("CellClick")), QStringList()) << "the selection is the control's own";
    }
    // "$visi" travels with the header.
    click(1, 2, 1);
    events.clear();
    press(kOk);
    ASSERT_FALSE(sent().isEmpty());
    EXPECT_EQ(sent().first(), QStringLiteral("SendData A1^200^"));
}

TEST_F(SammelByProgId, ALineTheUserEditsIsKeptForItsArticleAndSent)
{
    buildMask();
    load();
    click(1, 1, 1);
    // The user types a new value into the first line of article 100 and
    // moves down, leaving the row.
    click(2, 1, 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(text(lineGrid()), text({"100^9^a^", "100^1.6^b^"}));
    // A new line whose article cell the user leaves empty.
    click(2, 3, 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // Away to the other article and back: the edits were stored.
    click(1, 2, 1);
    EXPECT_EQ(text(lineGrid()), text({"200^2.5^^"}));
    click(1, 1, 1);
    EXPECT_EQ(text(lineGrid()), text({"100^9^a^", "100^1.6^b^", "^7^^"}));
    events.clear();
    press(kOk);
    // Every line goes out with its article's number.
    EXPECT_EQ(text(sent()), text({"SendData A1^100^", "SendScrollData 1 100^Bolt^", "SendScrollData 2 100^9^a^", "SendScrollData 2 100^1.6^b^", "SendScrollData 2 100^7^^",
                                  "SendScrollData 1 200^Nut^", "SendScrollData 2 200^2.5^^", "SendScrollData 1 ^^", "SendData HXMENUE_ENDE", "ende"}));
}


TEST_F(SammelByProgId, ClearingTheMaskEmptiesTheStoreBeforeTheHostHearsOfIt)
{
    TestPrompter prompter;
    // Tool set 4: the edit menu with its clearing entry, and save.
    buildMask(false);
    load();
    // A line the host stores as it hears 300 belongs to the emptied store.
    onEvent = [this](const QString& name, Args& args) {
        if (name == QLatin1String("VarCommand") && args[0].toInteger() == 300)
            call(u"AddScroll", {Variant(int16_t(2)), Variant(QStringLiteral("100^kept^^"))});
    };
    prompter.answerMessage(Answer::Yes, QStringLiteral("Clear screen contents"));
    QAction* edit = toolbarKey(kEditMenu);
    ASSERT_TRUE(edit && edit->menu());
    edit->menu()->actions().value(0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(text(events.filter(QStringLiteral("VarCommand"))), text({"VarCommand 300", "VarCommand 3", "VarCommand 30"}));
    onEvent = nullptr;
    call(u"AddScroll", {Variant(int16_t(1)), Variant(QStringLiteral("100^Bolt^"))});
    events.clear();
    prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press(kSave);
    EXPECT_EQ(text(events), text({"SendData ^^", "SendScrollData 1 100^Bolt^", "SendScrollData 2 100^kept^^", "SendScrollData 1 ^^", "SendData HXMENUE_ENDE",
                                  "VarCommand 2"}));
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(SammelByProgId, ClearAndClearMaskEmptyTheStore)
{
    const struct {
        const char* name;
        const char16_t* member;
        QStringList heard;
    } cases[] = {
        {"Clear clears the values and grids too", u"Clear", {"VarCommand 3"}},
        {"ClearMask before a new mask", u"ClearMask", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildMask();
        load();
        events.clear();
        call(c.member);
        EXPECT_EQ(text(events), text(c.heard));
        if (QStringView(c.member) == u"ClearMask")
            buildMask();
        load({"100^Bolt^"}, {});
        press(kOk);
        EXPECT_EQ(text(sent()), text({"SendData A1^^", "SendScrollData 1 100^Bolt^", "SendScrollData 1 ^^", "SendData HXMENUE_ENDE", "ende"}));
    }
}

TEST_F(SammelByProgId, TheSelectedArticleIsMarkedWhileItsLinesAreEdited)
{
    buildMask();
    load();
    const auto head = [this](int row) { return grids[0]->model()->headerData(row - 1, Qt::Vertical).toString().trimmed(); };
    click(1, 1, 1);
    click(2, 1, 2);
    EXPECT_EQ(head(1), QStringLiteral(">>"));
    click(1, 2, 1);
    EXPECT_EQ(head(1), QStringLiteral("1"));
    // For a look at the control under a display: ZARP_SHOW_SAMMEL=<milliseconds>.
    if (const int ms = qEnvironmentVariableIntValue("ZARP_SHOW_SAMMEL"); ms > 0) {
        click(2, 1, 3);
        window->setWindowTitle(QStringLiteral("HxMenue.Sammel"));
        window->move(0, 0);
        QTest::qWait(ms);
    }
}

TEST_F(SammelByProgId, MembersAndEventsAnswerByTheirDispatchIds)
{
    const zarp::com::MemberTable& table = *control->classInfo().table;
    const std::pair<const char16_t*, zarp::com::DispId> members[] = {
        {u"SetLanguage", 0x6003002d}, {u"SetFeld", 0x6003002e},      {u"SetFeldFocus", 0x6003002f}, {u"AddMaskPos", 0x60030030},
        {u"Toolbar", 0x6803002c},     {u"SaveGridNr", 0x6803002b},   {u"Toolmode", 0x6803002a},     {u"AddScroll", 0x60030031},
        {u"AddScrollData", 0x60030032}, {u"AddData", 0x60030033},    {u"AddNorm", 0x60030034},      {u"ArrangeFields", 0x60030035},
        {u"FeldTabStop", 0x68030029}, {u"CreateFields", 0x60030036}, {u"ClearMask", 0x60030037},    {u"Work", 0x60030039},
        {u"SetPages", 0x68030028},    {u"MaskenName", 0x68030027},   {u"FontName", 0x68030026},     {u"DoToolNormal", 0x60030042},
        {u"UserControl_Terminate", 0x60030044}, {u"ZugriffMode", 0x68030025}, {u"SetScrollCell", 0x60030046}, {u"Clear", 0x60030047},
        {u"ChangeMode", 0x68030024},
    };
    for (const auto& [name, id] : members)
        EXPECT_EQ(table.dispIdOf(name), id) << QString::fromUtf16(name).toStdString();
    const char* const eventNames[] = {"SendData",   "SendMerk",  "SendMess",      "ende",          "KataAufruf", "KataDB",         "PrintData",
                                      "SetRud",     "SetQde",    "GetMerkMal",    "TabClick",      "SendScrollData", "KataFest",   "ButClick",
                                      "CellClick",  "VarCommand", "ChangeFeld",   "SendScrollStr", "ReBind",     "EnterRow",       "GetHelp",
                                      "CommClick",  "SharedGrid", "CheckFeld",    "CheckScrollFeld", "SaveMerk", "SendChangeMask", "SendKalData"};
    for (int id = 1; id <= 28; ++id) {
        const auto* e = table.event(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->name, QString::fromLatin1(eventNames[id - 1]));
    }
    // A forwarded let reaches the mask: the tool set 2 keys appear.
    buildMask(false);
    EXPECT_FALSE(toolbarKey(25)->isVisible() && !toolbarKey(5)->isVisible());
    control->invokeById(0x6803002a, Let, {Variant(int16_t(2))});
    QApplication::processEvents();
    EXPECT_TRUE(toolbarKey(kOk)->isVisible());
    EXPECT_FALSE(toolbarKey(5)->isVisible());
}

TEST_F(SammelByProgId, TheMasksCommandButtonReachesTheHost)
{
    call(u"AddMaskPos", {Variant(QStringLiteral("Run,cmd,1200,200,2000,285,20,1310,1,0,Run,0"))});
    call(u"CreateFields");
    call(u"ArrangeFields");
    call(u"Work");
    QApplication::processEvents();
    QPushButton* run = nullptr;
    for (QPushButton* b : surface->findChildren<QPushButton*>())
        if (b->text().contains(QLatin1String("Run")))
            run = b;
    ASSERT_NE(run, nullptr);
    events.clear();
    run->click();
    EXPECT_EQ(text(events), text({"CommClick Run  0 "}));
}


TEST_F(SammelByProgId, SetLanguageLeavesTheTextsShownAndServesTheNextOnes)
{
    call(u"SetLanguage", {Variant(int32_t(1033))});
    buildMask(false);
    const QString english = QStringLiteral("Deletes the selected ZARP (Ctrl+L)");
    ASSERT_EQ(toolbarKey(3)->toolTip(), english);
    call(u"SetLanguage", {Variant(int32_t(1031))});
    QApplication::processEvents();
    EXPECT_EQ(toolbarKey(3)->toolTip(), english);
    // The tool set built next takes the new language.
    let(u"Toolmode", Variant(int16_t(4)));
    QApplication::processEvents();
    EXPECT_EQ(toolbarKey(3)->toolTip(), QString::fromUtf8("Löscht den ausgewählten ZARP (Strg+L)"));
}

}  // namespace sammel_tests
