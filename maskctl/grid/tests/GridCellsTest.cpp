/*
 * Tests the grid editor's cell calls without a widget: reading, filling and setting cells, moving
 * the focus, turning placeholders into names and calling members by name. The fixture fills three
 * rows of four texts, and the tests compare cells, editor state and the trace of raised events.
 * Several of them rest on one difference: FillScrollCell writes the cell alone, while
 * SetScrollCell also brings an open cell editor into step.
 */
#include "GridTestEnv.h"

#include "platform/com/ComError.h"
#include "platform/text/StringTable.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::com::Args;
using zarp::com::MemberKind;
using zarp::vb::Variant;

namespace {

class GridCellsTest : public GridTest {
protected:
    int16_t n = 0;
    void SetUp() override
    {
        GridTest::SetUp();
        n = makeTextGrid();
        fill(n, {QStringLiteral("a1^b1^c1^d1"), QStringLiteral("a2^b2^c2^d2"), QStringLiteral("a3^T^c3^d3")});
    }
};

}  // namespace

TEST_F(GridCellsTest, ReadsOutsideTheGridsGiveEmptyText)
{
    EXPECT_EQ(ed().GetScrollCell(n, 1, 2), QStringLiteral("b1"));
    // Grid numbers start at 1 and n is the grid made last, so 0 and n + 1 lie just outside on
    // either side.
    for (int16_t bad : {int16_t(0), int16_t(n + 1)})
        EXPECT_EQ(ed().GetScrollCell(bad, 1, 1), QString());
    EXPECT_EQ(ed().GetScrollCell(n, 99, 1), QString());
    // Filling a missing grid does nothing, while setting the focus in one raises an error.
    ed().FillScrollCell(int16_t(n + 1), 1, 1, QStringLiteral("x"));
    EXPECT_THROW(ed().SetCellFocus(int16_t(n + 1), 1, 1), zarp::vb::VbError);
}

TEST_F(GridCellsTest, FillLeavesTheEditorSetKeepsItInStep)
{
    enter(n, 2, 2);
    ASSERT_TRUE(ed().state().editor.visible);
    ed().FillScrollCell(n, 2, 2, QStringLiteral("filled"));
    EXPECT_EQ(ed().GetScrollCell(n, 2, 2), QStringLiteral("filled"));
    // The editor still shows the old b2 although the cell behind it has changed.
    EXPECT_EQ(ed().state().editor.text, QStringLiteral("b2"));
    // The empty trace shows that filling raises no event to the host.
    EXPECT_TRUE(trace.isEmpty());
    ed().SetScrollCell(n, 2, 2, QStringLiteral("set"));
    EXPECT_EQ(ed().GetScrollCell(n, 2, 2), QStringLiteral("set"));
    EXPECT_EQ(ed().state().editor.text, QStringLiteral("set"));
    EXPECT_EQ(ed().state().focus, GridFocus::Grid);
}

TEST_F(GridCellsTest, OneTPerColumnInDviNew)
{
    const int16_t v = makeGrid({QStringLiteral("v14a,V,2,500,0,I,0,0,1,0,"), QStringLiteral("w,W,2,500,0,I,0,0,1,0,")});
    fill(v, {QStringLiteral("T^"), QStringLiteral("^")});
    // Row 1 of the column already holds a T, so the cell in row 2 asks for a second one.
    enter(v, 2, 1);
    for (const char* typ : {"DVI_new", "other"}) {
        SCOPED_TRACE(typ);
        menue->input().fields().m_sBerichtstyp = QString::fromLatin1(typ);
        ed().SetScrollCell(v, 2, 1, QStringLiteral("T"));
        // With DVI_new the second T is refused and the cell is empty; with the other type the same
        // call keeps it.
        EXPECT_EQ(ed().GetScrollCell(v, 2, 1), QString::fromLatin1(typ) == QLatin1String("other") ? QStringLiteral("T") : QString());
    }
}

TEST_F(GridCellsTest, CheckModeOneMovesTheRowAndClosesTheEditor)
{
    // Opens the editor in row 1, so that the write to row 3 below has something to close.
    ed().SetCellFocus(n, 1, 2);
    ASSERT_TRUE(ed().state().editor.visible);
    ed().fields().m_iCheckMode = 1;
    ed().SetScrollCell(n, 3, 2, QStringLiteral("new"));
    EXPECT_EQ(grid(n).row(), 3);
    EXPECT_FALSE(ed().state().editor.visible);
    EXPECT_EQ(ed().GetScrollCell(n, 3, 2), QStringLiteral("new"));
}

TEST_F(GridCellsTest, SetCellFocusMovesTheColumnFirst)
{
    enter(n, 2, 1);
    // From row 2, column 1 to row 3, column 2 the way leads over row 2, column 2: the first
    // CellClick has the new column with the old row, and the row change follows.
    ed().SetCellFocus(n, 3, 2);
    // The focus runs the change handling once more for the same cell.
    EXPECT_EQ(trace, (QStringList{"CellClick 0 1 2 2", "AktCol 1", "SendScrollStr 1 2 a2^b2^c2^d2^", "CellClick 0 1 3 2",
                                  "SendScrollStr 1 2 a2^b2^c2^d2^", "EnterRow 3", "FocusCell 1 3 2", "CellClick 0 1 3 2"}));
}

TEST_F(GridCellsTest, SmallMembers)
{
    ed().SetCellText(n, 1, 1, QStringLiteral("ABC"), false);
    // With false as the last argument the text is stored in small letters.
    EXPECT_EQ(ed().GetScrollCell(n, 1, 1), QStringLiteral("abc"));
    ed().setAnzahlMerkmal(n);
    EXPECT_EQ(ed().fields().m_iAnzahlMerkmal, 5);
    ed().setnav(1);
    EXPECT_EQ(ed().fields().m_iNavTyp, 1);
    EXPECT_EQ(ed().state().focus, GridFocus::None);
    EXPECT_EQ(ed().GetGridScrollName(n), QStringLiteral("scroll0"));
    EXPECT_EQ(ed().grdscrollColumns(), 5);
    EXPECT_EQ(ed().grdscrollColxWidth(), 1000);
    ed().setGrdScrollAusblenden(n);
    EXPECT_FALSE(grid(n).visible());
    for (int16_t list : {int16_t(201), int16_t(1)})
        EXPECT_EQ(ed().GetGridListItem(list, 0), QString());
    EXPECT_EQ(ed().GetGridListItem(0, -1), QString());
}

// Each text's placeholders as names, returned and written back in place.
template <std::size_t N>
void expectPlaceholderNames(const std::pair<const char16_t*, const char16_t*> (&cases)[N])
{
    for (const auto& [in, out] : cases) {
        // Each case gets its own string, because the call rewrites its argument.
        QString row = QString::fromUtf16(in);
        EXPECT_EQ(GridEditor::TextPlatzhalter(row), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
        EXPECT_EQ(row, QString::fromUtf16(out));
    }
}

TEST_F(GridCellsTest, PlaceholdersBecomeNamesOfTheCurrentLanguage)
{
    // 2264 and 2279 are not in the placeholder table, so they keep their numbers, and 2266 is
    // replaced at both places.
    QString text = QStringLiteral("~2266~ and ~2266~, ~2264~ ~2279~ ~2150~");
    EXPECT_EQ(GridEditor::TextPlatzhalter(text), QStringLiteral("~Less_Equal~ and ~Less_Equal~, ~2264~ ~2279~ ~Flatness~"));
    EXPECT_EQ(text, QStringLiteral("~Less_Equal~ and ~Less_Equal~, ~2264~ ~2279~ ~Flatness~"));
    // Neighbours share their tilde: a different placeholder behind a name is
    // replaced, the same one right behind its own match is not.
    const std::pair<const char16_t*, const char16_t*> neighbours[] = {
        {u"~2266~2267~", u"~Less_Equal~Greater_Equal~"},
        {u"~2267~2266~", u"~Greater_Equal~Less_Equal~"},
        {u"~2266~2266~", u"~Less_Equal~2266~"},
        {u"~~2266~x~+226~2266", u"~~Less_Equal~x~+226~2266"},
    };
    // In the last case the final 2266 has no closing tilde and stays a number.
    expectPlaceholderNames(neighbours);
    // 1031 is the Windows language number for German. The names have to follow the switch at the
    // next call.
    menue->SetLanguage(1031);
    QString german = QStringLiteral("~2266~");
    EXPECT_EQ(GridEditor::TextPlatzhalter(german), QStringLiteral("~Kleiner_Gleich~"));
    // The names the report library reads back from a report file.
    QString tolerances = QStringLiteral("~2155~ ~2160~ ~2161~ ~2162~ ~2163~");
    EXPECT_EQ(GridEditor::TextPlatzhalter(tolerances),
              QStringLiteral("~Konzentrizität~ ~Profil einer Linie~ ~Profil einer Fläche~ ~Lauf~ ~Gesamtlauf~"));
}

TEST_F(GridCellsTest, ATextWithOnePlaceholderReadsAsWithMany)
{
    // Two tildes around a known number are replaced directly; every other
    // text with two tildes stays as it is.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"~2266~", u"~Less_Equal~"},
        {u"~2266~ Bohrung 7", u"~Less_Equal~ Bohrung 7"},
        {u"Bohrung ~2150~", u"Bohrung ~Flatness~"},
        {u"a\t~2267~b\r\nc", u"a\t~Greater_Equal~b\r\nc"},
        {u"~2264~ not ours", u"~2264~ not ours"},
        {u"~9999~", u"~9999~"},
        {u"~0226~", u"~0226~"},
        {u"~+226~", u"~+226~"},
        {u"~226~", u"~226~"},
        {u"~22666~", u"~22666~"},
        {u"~ 2266~", u"~ 2266~"},
        {u"~~", u"~~"},
        {u"one ~ tilde", u"one ~ tilde"},
        {u"~", u"~"},
        // With a third tilde the general way answers.
        {u"~2266~ and ~", u"~Less_Equal~ and ~"},
        {u"~ ~2266~", u"~ ~Less_Equal~"},
    };
    // The unchanged cases come close to a match: four characters that are no table number, such as
    // 0226 or +226, a number with one digit more, and a number behind a blank.
    expectPlaceholderNames(cases);
    menue->SetLanguage(1031);
    QString german = QStringLiteral("Bohrung ~2150~ 7");
    EXPECT_EQ(GridEditor::TextPlatzhalter(german), QStringLiteral("Bohrung ~Ebenheit~ 7"));
}

TEST_F(GridCellsTest, HostsReachTheMembersByName)
{
    // The arguments keep the order of the direct call, here grid, row and column, so row 2, column
    // 1 gives a2.
    Args args{Variant(n), Variant(int16_t(2)), Variant(int16_t(1))};
    EXPECT_EQ(menue->invoke(QStringLiteral("GetScrollCell"), MemberKind::Method, args).toString(), QStringLiteral("a2"));
    // Two texts for four columns are enough to add a row.
    Args add{Variant(n), Variant(QStringLiteral("a4^b4"))};
    menue->invoke(QStringLiteral("AddScroll"), MemberKind::Method, add);
    Args count{Variant(n)};
    // The three rows of the fixture and the added one; the heading and the entry row are not
    // counted.
    EXPECT_EQ(menue->invoke(QStringLiteral("AnzRows"), MemberKind::PropertyGet, count).toInteger(), 4);
    Args key{Variant(n), Variant(int16_t(120)), Variant(int16_t(2))};
    menue->invoke(QStringLiteral("grdScroll_KeyDown"), MemberKind::Method, key);
    // The handler writes the key code back into the argument, and 0 tells the host that the key
    // has been used up.
    EXPECT_EQ(key[1].toInteger(), 0);
}
