#include "ModelTestEnv.h"

#include "platform/vb/VbError.h"

#include <functional>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {
class TeilBerichtLines : public ModelTest {};

int vbErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST_F(TeilBerichtLines, NewPartReportIsEmpty)
{
    TeilBericht tb;
    EXPECT_EQ(tb.anzmerk(), 0);
    EXPECT_EQ(tb.Symbols(), QString());
    EXPECT_TRUE(tb.NoMerk());
    EXPECT_EQ(tb.Posi(1), nullptr);
    EXPECT_EQ(tb.Posi(-1), nullptr);
    EXPECT_EQ(tb.Posi(0), nullptr);
    EXPECT_EQ(tb.GetSymString(1, QStringLiteral("pos")), QString());
}

TEST_F(TeilBerichtLines, ColumnsBySymbol)
{
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^merkbez^"));
    tb.AddMerkStr(1, QStringLiteral("10^Bohrung^"));
    EXPECT_EQ(tb.GetSymString(1, QStringLiteral("merkbez")), QStringLiteral("Bohrung"));
    EXPECT_EQ(tb.GetNrString(1, 0), QStringLiteral("10"));
    EXPECT_EQ(tb.GetNrString(1, 7), QString());
    EXPECT_EQ(tb.SymPosi(QStringLiteral("merkbez")), 1);
    EXPECT_EQ(tb.SymPosi(QStringLiteral("Merkbez")), -1);
    EXPECT_FALSE(tb.NoMerk());

    // A symbol after the last "^" is never found.
    tb.setSymbols(QStringLiteral("pos^merkbez"));
    EXPECT_EQ(tb.SymPosi(QStringLiteral("merkbez")), -1);
    EXPECT_EQ(tb.GetSymString(1, QStringLiteral("merkbez")), QString());

    // A duplicated symbol addresses its first column.
    tb.setSymbols(QStringLiteral("pos^pos^"));
    EXPECT_EQ(tb.SymPosi(QStringLiteral("pos")), 0);
}

TEST_F(TeilBerichtLines, AColumnAskedLineAfterLineFollowsEveryChangeOfTheSymbols)
{
    // A load asks for the same column on every line; the symbol line may
    // change between two asks.
    const struct {
        const char* symbols;
        const char* asked;
        int column;
    } steps[] = {
        {"pos^art^merkbez^", "art", 1},
        {"pos^art^merkbez^", "art", 1},
        {"pos^art^merkbez^", "merkbez", 2},
        {"pos^art^merkbez^", "art", 1},
        {"art^pos^merkbez^", "art", 0},
        {"art^pos^merkbez^", "art", 0},
        {"pos^merkbez^", "art", -1},
        {"pos^merkbez^art^", "art", 2},
        {"pos^merkbez^art^", "", -1},
        {"pos^merkbez^art^", "art", 2},
    };
    TeilBericht tb;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.symbols) + " / " + step.asked);
        const QString symbols = QString::fromLatin1(step.symbols);
        if (tb.Symbols() != symbols)
            tb.setSymbols(symbols);
        EXPECT_EQ(tb.SymPosi(QString::fromLatin1(step.asked)), step.column);
    }
}

TEST_F(TeilBerichtLines, ManyColumnsAskedInTurnAreEachFoundAtTheirOwnPlace)
{
    // A page asks for its columns row after row by the same strings, and
    // now and then by a fresh copy or a part of one; more names than a
    // look-up could keep at hand must still each find their own column.
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("c%1").arg(i);
    const QString symbols = names.join(u'^') + u'^';
    TeilBericht tb;
    tb.setSymbols(symbols);
    const QString longName = QStringLiteral("c12x");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < names.size(); ++i) {
            const int k = round == 1 ? int(names.size()) - 1 - i : i;
            ASSERT_EQ(tb.SymPosi(names.at(k)), k) << round;
            ASSERT_EQ(tb.SymPosi(QString(names.at(k)).append(u'x').chopped(1)), k) << round;
        }
        // A name that starts like another, and the same storage read shorter.
        EXPECT_EQ(tb.SymPosi(longName), -1);
        EXPECT_EQ(tb.SymPosi(QString::fromRawData(longName.constData(), 3)), 12);
        EXPECT_EQ(tb.SymPosi(longName), -1);
    }
    // New symbols: the names asked before lead to their new places.
    tb.setSymbols(QStringLiteral("c5^c0^"));
    EXPECT_EQ(tb.SymPosi(names.at(0)), 1);
    EXPECT_EQ(tb.SymPosi(names.at(5)), 0);
    EXPECT_EQ(tb.SymPosi(names.at(7)), -1);
}

TEST_F(TeilBerichtLines, SetSymStringGrowsShortLines)
{
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^merkbez^"));
    tb.AddMerkStr(1, QStringLiteral("10^"));
    EXPECT_TRUE(tb.SetSymString(1, QStringLiteral("merkbez"), QStringLiteral("Nut")));
    EXPECT_EQ(tb.MerkStr(1), QStringLiteral("10^Nut^"));
    EXPECT_FALSE(tb.SetSymString(1, QStringLiteral("fehlt"), QStringLiteral("x")));
    EXPECT_FALSE(tb.SetSymString(2, QStringLiteral("merkbez"), QStringLiteral("x")));
    EXPECT_EQ(tb.MerkStr(1), QStringLiteral("10^Nut^"));
}

TEST_F(TeilBerichtLines, LineArrayGrowsAndKeepsLines)
{
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^"));
    tb.AddMerkStr(501, QStringLiteral("501^"));
    EXPECT_EQ(tb.capacity(), 1000);
    EXPECT_EQ(tb.anzmerk(), 501);
    EXPECT_EQ(tb.MerkStr(2), QString());
    EXPECT_EQ(vbErrorOf([&] { tb.GetSymString(2, QStringLiteral("pos")); }), 91);
    EXPECT_EQ(vbErrorOf([&] { tb.SetMerkStr(2, QStringLiteral("x")); }), 91);

    tb.AddMerkStr(3, QStringLiteral("a^"));
    tb.Posi(3)->setPage(7);
    tb.AddMerkStr(3, QStringLiteral("b^"));
    EXPECT_EQ(tb.Posi(3)->Page(), 7);
    EXPECT_EQ(tb.MerkStr(3), QStringLiteral("b^"));

    // A number far ahead is stored, not only counted.
    tb.AddMerkStr(2600, QStringLiteral("2600^"));
    EXPECT_EQ(tb.capacity(), 3000);
    EXPECT_EQ(tb.GetSymString(2600, QStringLiteral("pos")), QStringLiteral("2600"));
    // Beyond the 16-bit limit of the line numbers nothing is stored.
    tb.AddMerkStr(32501, QStringLiteral("x^"));
    EXPECT_EQ(tb.anzmerk(), 2600);
    tb.AddMerkStr(-1, QStringLiteral("x^"));
    EXPECT_EQ(tb.anzmerk(), 2600);

    tb.Clear();
    EXPECT_EQ(tb.capacity(), 3000);
    EXPECT_EQ(tb.anzmerk(), 0);
    EXPECT_EQ(tb.MerkStr(1), QString());
    EXPECT_EQ(tb.Symbols(), QStringLiteral("pos^"));
}

TEST_F(TeilBerichtLines, ADeletedLineLetsTheLinesAfterItMoveUp)
{
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^"));
    for (int16_t i = 1; i <= 4; ++i)
        tb.AddMerkStr(i, QString::number(i) + u'^');
    tb.deleteLine(2);
    ASSERT_EQ(tb.anzmerk(), 3);
    EXPECT_EQ(tb.MerkStr(1), QStringLiteral("1^"));
    EXPECT_EQ(tb.MerkStr(2), QStringLiteral("3^"));
    EXPECT_EQ(tb.MerkStr(3), QStringLiteral("4^"));
    tb.deleteLine(3);
    EXPECT_EQ(tb.anzmerk(), 2);
    for (int16_t outside : {0, 3, -1}) {
        tb.deleteLine(outside);
        EXPECT_EQ(tb.anzmerk(), 2) << outside;
    }
    EXPECT_EQ(tb.Symbols(), QStringLiteral("pos^"));
}

TEST_F(TeilBerichtLines, SymbolsFollowEveryChangeOfTheSymbolLine)
{
    // Each step reads the list first, then changes the symbol line.
    struct Step {
        const char* set;
        const char* seen;
    };
    const Step steps[] = {
        {"pos^merkbez^", "pos^merkbez^"}, {"pos^", "pos^"}, {"", ""}, {"a^^b", "a^^b"}, {"pos^ist1^", "pos^ist1^"}};
    TeilBericht tb;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        const QString before = tb.Symbols();
        tb.setSymbols(QString::fromUtf8(s.set));
        EXPECT_EQ(tb.Symbols(), QString::fromUtf8(s.seen));
        EXPECT_EQ(tb.SymPosi(QStringLiteral("pos")), QString::fromUtf8(s.seen).startsWith(u"pos^") ? 0 : -1);
        EXPECT_NE(before, tb.Symbols());
    }
    tb.AddMerkStr(1, QStringLiteral("1^"));
    tb.Clear();
    EXPECT_EQ(tb.Symbols(), QStringLiteral("pos^ist1^"));
}

TEST_F(TeilBerichtLines, ManyLinesKeepTheirValues)
{
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^ist1^"));
    for (int16_t n = 1; n <= 5000; ++n)
        tb.AddMerkStr(n, QString::number(n) + QStringLiteral("^10;10.2^"));
    EXPECT_EQ(tb.anzmerk(), 5000);
    EXPECT_EQ(tb.GetSymString(4321, QStringLiteral("pos")), QStringLiteral("4321"));
    EXPECT_EQ(tb.GetSymString(5000, QStringLiteral("ist1")), QStringLiteral("10;10.2"));
    // Every line where it was put, the slots after the last one empty
    // (blocks made ahead of need hold no line); the same filled backwards
    // after the part report was emptied.
    const auto check = [&](int16_t count) {
        for (int16_t n = 1; n <= count; ++n)
            ASSERT_EQ(tb.MerkStr(n), QString::number(n) + QStringLiteral("^10;10.2^")) << n;
        for (int16_t n = int16_t(count + 1); n <= tb.capacity(); ++n)
            ASSERT_EQ(tb.Posi(n), nullptr) << n;
    };
    check(5000);
    tb.Clear();
    for (int16_t n = 3000; n >= 1; --n)
        tb.AddMerkStr(n, QString::number(n) + QStringLiteral("^10;10.2^"));
    check(3000);
}

TEST_F(TeilBerichtLines, ALineStaysWhereItIsWhileThePartReportGrows)
{
    // Lines are kept in blocks of slots: a line handed out before stays
    // valid when lines are added beyond it, in its block and in new ones,
    // and an empty slot between them stays empty.
    TeilBericht tb;
    tb.setSymbols(QStringLiteral("pos^"));
    tb.AddMerkStr(1, QStringLiteral("1^"));
    tb.AddMerkStr(499, QStringLiteral("499^"));
    ZarpPosi* first = tb.Posi(1);
    ZarpPosi* last = tb.Posi(499);
    first->setPage(3);
    for (int16_t n : {int16_t(500), int16_t(501), int16_t(1000), int16_t(1001), int16_t(20000)})
        tb.AddMerkStr(n, QString::number(n) + u'^');
    EXPECT_EQ(tb.Posi(1), first);
    EXPECT_EQ(tb.Posi(499), last);
    EXPECT_EQ(first->Page(), 3);
    EXPECT_EQ(tb.MerkStr(499), QStringLiteral("499^"));
    for (int n : {2, 502, 999, 1500, 19999})
        EXPECT_EQ(tb.Posi(n), nullptr) << n;
    for (int n : {500, 501, 1000, 1001, 20000})
        EXPECT_EQ(tb.MerkStr(int16_t(n)), QString::number(n) + u'^') << n;
    EXPECT_EQ(vbErrorOf([&] { tb.Posi(20001); }), 9) << "beyond the slots";
}

TEST_F(TeilBerichtLines, StartRowsByCursor)
{
    ZarpPosi line;
    line.m_iStartRowIndex = 3;
    line.PageAdStartRowRedim();
    EXPECT_EQ(line.PageAdStartRowUbound(), 3);
    for (int16_t k = 1; k <= 3; ++k) {
        line.m_iStartRowIndex = k;
        EXPECT_EQ(line.PageAdStartRow(), 0);
    }
    line.setPageAdStartRow(12);
    EXPECT_EQ(line.PageAdStartRow(), 12);
    line.m_iStartRowIndex = 4;
    EXPECT_EQ(vbErrorOf([&] { line.PageAdStartRow(); }), 9);

    // A fresh line has the one start row 0; copies own their own list.
    ZarpPosi fresh;
    EXPECT_EQ(fresh.PageAdStartRowUbound(), 0);
    EXPECT_EQ(fresh.PageAdStartRow(), 0);
    fresh.setPageAdStartRow(5);
    EXPECT_EQ(fresh.PageAdStartRow(), 5);
    line.m_iStartRowIndex = 3;
    ZarpPosi copy = line;
    copy.setPageAdStartRow(7);
    EXPECT_EQ(copy.PageAdStartRowUbound(), 3);
    EXPECT_EQ(line.PageAdStartRow(), 12);
    EXPECT_EQ(copy.PageAdStartRow(), 7);
    fresh = copy;
    copy.setPageAdStartRow(8);
    EXPECT_EQ(fresh.PageAdStartRow(), 7);
}
