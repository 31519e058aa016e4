/*
 * Feeds column definitions to DatagridEin and "^"-separated texts to Rek, then checks what is
 * stored, what is ignored and what throws. A grid gets its columns either line by line through
 * AddData, which appends, or from a whole file through LoadForm, which starts the count anew. The
 * two ways read the column kind and short lines differently, but both fill the positions that Posi
 * reads and AnzEin counts. Rek keeps two independent line lists and a set of header values.
 */
#include "maskctl/mask/DatagridEin.h"
#include "maskctl/mask/Rek.h"

#include "platform/text/TextFile.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using namespace zarp::mask;
using zarp::platform::TextEncoding;
using zarp::platform::TextFile;
using zarp::vb::VbError;

TEST(DatagridEin, ReadsColumnLinesWithKindAsCharacterOrNumber)
{
    // The kind may be a character, stored as its code, or "#" and the number itself: "G" and "#71"
    // both give 71.
    for (const char* kind : {"G", "#71"}) {
        SCOPED_TRACE(kind);
        DatagridEin g;
        // The items after "POSI=" are symbol, caption, Anz, Width, EinMode, kind, then the flags
        // Unique, NotNull, Visible and ReadOnly, and last katname.
        g.AddData(QStringLiteral("POSI=nr,No.,5,800,0,%1,1,0,1,0,KN").arg(QLatin1String(kind)));
        ASSERT_EQ(g.AnzEin(), 1);
        const auto p = g.Posi(0);
        EXPECT_EQ(p->sym, QStringLiteral("nr"));
        EXPECT_EQ(p->Bez, QStringLiteral("No."));
        EXPECT_EQ(p->Anz, 5);
        EXPECT_EQ(p->Width, 800);
        EXPECT_EQ(p->EinMode, 0);
        EXPECT_EQ(p->HxMode, 71);
        EXPECT_TRUE(p->Unique);
        EXPECT_FALSE(p->NotNull);
        EXPECT_TRUE(p->Visible);
        EXPECT_FALSE(p->ReadOnly);
        EXPECT_EQ(p->katname, QStringLiteral("KN"));
    }
    DatagridEin g;
    // The line ends at the kind: the flags and katname may be missing, the kind may not. The "#"
    // form also reaches numbers such as 775.
    g.AddData(QStringLiteral("POSI=m,Memo,2.5,3.5,0,#775"));
    EXPECT_EQ(g.Posi(0)->HxMode, 775);
    EXPECT_EQ(g.Posi(0)->Anz, 2);    // halves to even
    EXPECT_EQ(g.Posi(0)->Width, 4);
}

// A column line met before gives every grid a column of its own, as read.
TEST(DatagridEin, AColumnLineMetAgainGivesEachGridItsOwnColumn)
{
    const QString line = QStringLiteral("POSI=nr,No.,5,800,1,G,1,1,0,1,KN");
    DatagridEin first, second;
    first.AddData(line);
    // The line says 0 for Visible. Changing the first grid's column before the second grid reads
    // the same line shows that neither the column nor anything kept for reuse is shared: the
    // second must still read 0.
    first.Posi(0)->Visible = true;  // what a mask may change on its column
    second.AddData(line);
    const auto a = second.Posi(0);
    ASSERT_NE(a, first.Posi(0));
    EXPECT_EQ(QStringList({a->sym, a->Bez, a->katname}), QStringList({"nr", "No.", "KN"}));
    EXPECT_EQ(std::vector<int>({a->Anz, a->Width, a->EinMode, a->HxMode, a->Unique, a->NotNull, a->Visible, a->ReadOnly}),
              std::vector<int>({5, 800, 1, 71, 1, 1, 0, 1}));
    // A refused line stays refused.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(second.AddData(QStringLiteral("POSI=x,X,5,800,0,")), VbError);
    // The refusals come before anything is stored, so the count still shows only the good column.
    EXPECT_EQ(second.AnzEin(), 1);
}

TEST(DatagridEin, FlagIsYesOnlyForTheNumberOne)
{
    // The item is read as a number and compared with 1, so "1.0" and leading blanks count as yes.
    // Other numbers, words and an empty item mean no and do not make the line fail.
    const struct {
        const char* item;
        bool yes;
    } cases[] = {{"1", true}, {"1.0", true}, {"  1", true}, {"2", false}, {"-1", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        DatagridEin g;
        // One arg() call replaces every %1, so the same item lands in all four flags.
        g.AddData(QStringLiteral("POSI=a,b,0,0,0,I,%1,%1,%1,%1").arg(QLatin1String(c.item)));
        ASSERT_EQ(g.AnzEin(), 1);
        EXPECT_EQ(g.Posi(0)->Unique, c.yes);
        EXPECT_EQ(g.Posi(0)->NotNull, c.yes);
        EXPECT_EQ(g.Posi(0)->Visible, c.yes);
        EXPECT_EQ(g.Posi(0)->ReadOnly, c.yes);
    }
}

TEST(DatagridEin, IgnoresOtherLinesAndRefusesBadColumns)
{
    DatagridEin g;
    g.AddData(QStringLiteral("NAME=Merkmale"));
    g.AddData(QStringLiteral("name=lower"));
    g.AddData(QStringLiteral("posi=a,b,0,0,0,I"));
    g.AddData(QStringLiteral("# comment"));
    // Keys are matched with their case, so "name=" and "posi=" are passed over like a comment.
    EXPECT_EQ(g.Name(), QStringLiteral("Merkmale"));
    EXPECT_EQ(g.AnzEin(), 0);
    EXPECT_EQ(g.SymString(), QString());
    EXPECT_THROW(g.AddData(QStringLiteral("POSI=a,b")), VbError);           // no kind
    // 40000 is above 32767, the largest signed 16-bit number.
    EXPECT_THROW(g.AddData(QStringLiteral("POSI=a,b,40000,0,0,I")), VbError);  // beyond 16 bits
    EXPECT_EQ(g.AnzEin(), 0);
    g.AddData(QStringLiteral("POSI=x,X,0,0,0,I"));
    g.AddData(QStringLiteral("POSI=j,J,0,0,0,E"));
    g.AddData(QStringLiteral("POSI=c,C,0,0,1,C"));
    // Each symbol is followed by "^", the last one too, so code that splits this text gets an
    // empty item at the end.
    EXPECT_EQ(g.SymString(), QStringLiteral("x^j^c^"));
    EXPECT_EQ(g.Layout(), 3);
    EXPECT_EQ(g.SymNameAtPos(1), QStringLiteral("j"));
    // Posi answers -1 with null but throws above 1000, whereas SymNameAtPos throws for both a
    // negative and an unfilled position. Callers of Posi have to check for null.
    EXPECT_EQ(g.Posi(-1), nullptr);
    EXPECT_THROW(g.Posi(1001), VbError);
    EXPECT_THROW(g.SymNameAtPos(-1), VbError);
    // Positions never filled, up to the last one, hold no column.
    for (const int16_t never : {3, 4, 1000}) {
        EXPECT_EQ(g.Posi(never), nullptr) << never;
        EXPECT_THROW(g.SymNameAtPos(never), VbError) << never;
    }
}

TEST(DatagridEin, AddDataIgnoresThe1002ndColumn)
{
    DatagridEin g;
    for (int i = 0; i < 1002; ++i)
        g.AddData(QStringLiteral("POSI=c%1,C,0,0,0,I").arg(i));
    // Positions run from 0 to 1000, which makes 1001 columns. The line for c1001 is dropped
    // without an error.
    EXPECT_EQ(g.AnzEin(), 1001);
    EXPECT_EQ(g.Posi(1000)->sym, QStringLiteral("c1000"));
}

TEST(DatagridEin, LoadsDefinitionFilesInBothEncodings)
{
    QTemporaryDir dir;
    const QStringList lines{QStringLiteral("NAME=Prüfmerkmale"), QStringLiteral("POSI=nr,Nr.,5,800,0,G,1,0,1,0,KN"),
                            QStringLiteral("POSI=ot,Oberes Abmaß,10,900,0,#71"), QStringLiteral("POSI=a,b"), QStringLiteral("POSI=d,Datum,8,900,0,68,,,1"),
                            QStringLiteral("other")};
    for (TextEncoding enc : {TextEncoding::Utf16Le, TextEncoding::Ansi}) {
        SCOPED_TRACE(int(enc));
        const QString file = dir.filePath(QStringLiteral("grid%1.txt").arg(int(enc)));
        ASSERT_TRUE(TextFile::writeLines(file, lines, enc));
        DatagridEin g;
        // A column from before the load, to show that LoadForm replaces columns and does not
        // append to them.
        g.AddData(QStringLiteral("POSI=old,Old,0,0,0,I"));
        g.LoadForm(file);
        EXPECT_EQ(g.Name(), QStringLiteral("Prüfmerkmale"));
        // Four of the six lines are columns. "POSI=a,b", which AddData refuses for want of a kind,
        // counts here and leaves its other values at 0 or false.
        ASSERT_EQ(g.AnzEin(), 4);
        EXPECT_EQ(g.Posi(0)->HxMode, 0);  // "G" is no number in a file
        // The line does name "KN", but loading from a file leaves katname empty; only AddData
        // fills it.
        EXPECT_EQ(g.Posi(0)->katname, QString());
        EXPECT_TRUE(g.Posi(0)->Unique);
        EXPECT_EQ(g.Posi(1)->Bez, QStringLiteral("Oberes Abmaß"));
        EXPECT_EQ(g.Posi(1)->HxMode, 0);  // nor "#71"
        EXPECT_EQ(g.Posi(2)->sym, QStringLiteral("a"));
        EXPECT_EQ(g.Posi(2)->Bez, QStringLiteral("b"));
        EXPECT_EQ(g.Posi(2)->Anz, 0);
        EXPECT_FALSE(g.Posi(2)->Visible);
        // A plain number is the form of kind that a file load understands. In this line the two
        // empty flags mean no and the third, Visible, is yes.
        EXPECT_EQ(g.Posi(3)->HxMode, 68);
        EXPECT_TRUE(g.Posi(3)->Visible);
        EXPECT_EQ(DatagridEin::GetName(file), QStringLiteral("Prüfmerkmale"));
    }
}

TEST(DatagridEin, LoadFormStopsAfter1001ColumnsAndAtBadNumbers)
{
    QTemporaryDir dir;
    QStringList lines;
    for (int i = 0; i < 1005; ++i)
        lines << QStringLiteral("POSI=c%1,C,0,0,0,73").arg(i);
    lines << QStringLiteral("NAME=late");
    const QString file = dir.filePath(QStringLiteral("many.txt"));
    ASSERT_TRUE(TextFile::writeLines(file, lines, TextEncoding::Ansi));
    DatagridEin g;
    g.LoadForm(file);
    EXPECT_EQ(g.AnzEin(), 1001);
    // Loading ends at the full grid instead of skipping the surplus columns, so a NAME line after
    // them is never reached.
    EXPECT_EQ(g.Name(), QString());

    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    ASSERT_TRUE(TextFile::writeLines(bad, {QStringLiteral("POSI=a,A,1,0,0,73"), QStringLiteral("POSI=b,B,99999,0,0,73"), QStringLiteral("POSI=c,C,1,0,0,73")},
                                     TextEncoding::Ansi));
    EXPECT_THROW(g.LoadForm(bad), VbError);
    // The load throws at the second line, since 99999 does not fit 16 bits. The column before it
    // stays and the one after it is not read.
    EXPECT_EQ(g.AnzEin(), 1);
    // A position once filled keeps its column beyond the new count.
    EXPECT_EQ(g.Posi(0)->sym, QStringLiteral("a"));
    // Left over from the first load into the same grid. Loops over the columns must therefore stop
    // at AnzEin and not at the first null.
    EXPECT_EQ(g.Posi(1000)->sym, QStringLiteral("c1000"));
    EXPECT_THROW(g.LoadForm(dir.filePath(QStringLiteral("missing.txt"))), VbError);
    // The count is reset before the missing file makes the load throw, so a failed load does not
    // leave the old columns counted.
    EXPECT_EQ(g.AnzEin(), 0);
    // GetName gives an empty text for a missing file, where LoadForm throws, and also for a file
    // without a NAME line.
    EXPECT_EQ(DatagridEin::GetName(dir.filePath(QStringLiteral("missing.txt"))), QString());
    EXPECT_EQ(DatagridEin::GetName(bad), QString());
}

// Both line lists follow one rule each on their own: the capacity grows by
// ten once the count reaches it, and clearing one list leaves the other.
TEST(Rek, GrowsItsLineListsByTen)
{
    using Add = void (Rek::*)(const QString&, const zarp::vb::Variant&);
    using Line = std::shared_ptr<Zeile> (Rek::*)(int16_t) const;
    using Count = int16_t (Rek::*)() const;
    using Clear = void (Rek::*)();
    // Member pointers let one body test both lists. Each row also names the other list's count and
    // clear, to show that the two do not affect each other.
    const struct {
        const char* name;
        Add add;
        Line line;
        Count count, capacity, otherCount;
        Clear clear, otherClear;
    } lists[] = {
        {"Merk", &Rek::AddMerk, &Rek::Merk, &Rek::AnzMerk, &Rek::merkCapacity, &Rek::AnzMess, &Rek::ClearMerk, &Rek::ClearMess},
        {"Mess", &Rek::AddMess, &Rek::Mess, &Rek::AnzMess, &Rek::messCapacity, &Rek::AnzMerk, &Rek::ClearMess, &Rek::ClearMerk},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        Rek r;
        EXPECT_EQ((r.*l.capacity)(), 10);
        for (int i = 0; i < 9; ++i)
            (r.*l.add)(QStringLiteral("A%1^5.3^").arg(i), zarp::vb::Variant(int32_t(i)));
        EXPECT_EQ((r.*l.capacity)(), 10);
        // Capacity is 10 at this point, so 11 is out of range and throws. After the growth to 20
        // the same index only gives null.
        EXPECT_THROW((r.*l.line)(11), VbError);
        (r.*l.add)(QStringLiteral("A9^5.3^"), zarp::vb::Variant());
        EXPECT_EQ((r.*l.capacity)(), 20) << "the tenth line reaches the capacity";
        // The capacity itself is still a valid index, so 20 gives null and does not throw.
        EXPECT_EQ((r.*l.line)(20), nullptr);
        (r.*l.add)(QStringLiteral("A12^5.3^"), zarp::vb::Variant());
        EXPECT_EQ((r.*l.capacity)(), 20);
        EXPECT_EQ((r.*l.count)(), 11);
        // Lines count from 0, so the eleventh one added is at index 10.
        EXPECT_EQ((r.*l.line)(10)->merkmal(), QStringLiteral("A12"));
        EXPECT_EQ((r.*l.line)(3)->Bookmark().toLong(), 3);
        EXPECT_EQ((r.*l.line)(11), nullptr);
        EXPECT_EQ((r.*l.otherCount)(), 0);
        // Clearing the other list leaves this one.
        (r.*l.otherClear)();
        EXPECT_EQ((r.*l.count)(), 11);
        (r.*l.clear)();
        EXPECT_EQ((r.*l.count)(), 0);
        EXPECT_EQ((r.*l.capacity)(), 10);
        EXPECT_EQ((r.*l.line)(0), nullptr);
        // Clearing also shrinks the range back to 10, so 11 throws again although it was valid a
        // moment ago.
        EXPECT_THROW((r.*l.line)(11), VbError);
    }
}

TEST(Rek, HeaderValuesAreMadeOnFirstUseOrSetWhole)
{
    Rek r;
    // Asking a new Rek for its header values gives a usable, empty object, so callers can read the
    // count without setting one first.
    EXPECT_EQ(r.Kopfdaten().Count(), 0);
    zarp::common::csvSep header;
    header.setQuellstring(QStringLiteral("Teil^4711^"));
    r.setKopfdaten(header);
    // Items count from 0: "Teil^4711^" has "Teil" at 0 and "4711" at 1, and the closing "^" adds
    // no third item.
    EXPECT_EQ(r.Kopfdaten().varis(1), QStringLiteral("4711"));
    EXPECT_EQ(r.Kopfdaten().Count(), 2);
}
