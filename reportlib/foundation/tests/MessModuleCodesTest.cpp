#include <gtest/gtest.h>

#include "common/CommonState.h"
#include "platform/text/StringTable.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/HostColumnEnds.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/foundation/MessModuleCodes.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include <vector>

using namespace zarp::foundation;
using namespace zarp::foundation::MessModule;

namespace {
struct CodesTest : ::testing::Test {
    void SetUp() override
    {
        resetLibraryState();
        zarp::platform::ownStringTable().LangNr = 1033;
    }
    void TearDown() override { resetLibraryState(); }
};

void setMerkSym(const QString& s) { lib<FieldRights>().MerkSym.setQuellstring(s); }
}  // namespace

TEST_F(CodesTest, OriginCodesAndNames)
{
    FillHerkunftNamen();
    EXPECT_EQ(lib<ReportTypeSettings>().HerkunftNamen[4], QStringLiteral("CPL"));
    const QString names[] = {QStringLiteral("ZAZ"), QStringLiteral("SPC"), QStringLiteral("II"), QStringLiteral("OGI"),
                             QStringLiteral("CPL"), QStringLiteral("FMEA"), QStringLiteral("FPART")};
    for (int16_t code = 0; code <= 6; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(BerichtsTypName(code), names[code]);
        EXPECT_EQ(BerichtsTypNr(names[code]), code);
    }
    EXPECT_EQ(BerichtsTypName(7), QString());
    EXPECT_EQ(BerichtsTypName(-1), QString());
    EXPECT_EQ(BerichtsTypNr(QStringLiteral("spc")), 0);  // exact comparison
    lib<HostModes>().FpartModus = true;
    EXPECT_EQ(BerichtsTypName(5), QStringLiteral("FPART"));
    EXPECT_EQ(BerichtsTypNr(QStringLiteral("FPART")), 6);
}

TEST_F(CodesTest, HistoryActionsAndReportLanguages)
{
    EXPECT_EQ(HistAktion(1), QStringLiteral("Print"));
    EXPECT_EQ(HistAktion(12), QStringLiteral("Transfer data record to another client"));
    EXPECT_EQ(HistAktion(0), QStringLiteral("unknown"));
    EXPECT_EQ(HistAktion(13), QStringLiteral("unknown"));

    EXPECT_EQ(SpracheId(QStringLiteral("English")), QStringLiteral("9"));
    EXPECT_EQ(SpracheId(QStringLiteral("Englisch")), QStringLiteral("7"));
    EXPECT_EQ(SpracheName(QStringLiteral("16")), QStringLiteral("Italian"));
    EXPECT_EQ(SpracheName(QStringLiteral("99")), QString());
    zarp::platform::ownStringTable().LangNr = 1031;
    EXPECT_EQ(SpracheId(QStringLiteral("Englisch")), QStringLiteral("9"));
    EXPECT_EQ(HistAktion(0), QStringLiteral("unbekannt"));
}

TEST_F(CodesTest, DatenUmsetzenReordersIntoTheTypeColumns)
{
    // A German report type read: "ok" codes become words of the current language.
    zarp::common::commonState().reportLanguage = 1031;
    struct Case {
        const char* name;
        const char* merkSym;
        bool biz;
        const char* daten;
        const char* symbole;
        const char* expected;
    } cases[] = {
        {"host order to type order, ist1 dropped", "pos^ist1^merkbez^", false, "1^0,1;0,2^Bore^", "merkbez^pos^", "Bore^1^"},
        {"no host list", "", false, "1^2^", "b^a^", "1^2^"},
        {"host list of one symbol counts as none", "pos", false, "1^2^", "b^a^", "1^2^"},
        {"gap stays empty", "pos^merkbez^", false, "7^Bore^", "merkbez^x^y^pos^", "Bore^^^7^"},
        {"business layer ok codes", "ok^ok^ok^ok^", true, "0^1^2^3^", "ok^", "3^"},
        {"ok code 2", "ok^pos^", true, "2^1^", "ok^pos^", "b.i.O.^1^"},
        {"ok code 0", "pos^ok^", true, "1^0^", "ok^pos^", "rej.^1^"},
        {"ok without business layer", "ok^pos^", false, "2^1^", "ok^pos^", "2^1^"},
        {"nothing matches", "a^b^", false, "1^2^", "c^", ""},
        {"items beyond the host list go to an empty symbol", "pos^", false, "1^x^y^", "pos^^b^", "1^y^"},
        {"a symbol listed twice takes the first place", "merkbez^pos^", false, "Bore^7^", "pos^merkbez^pos^", "7^Bore^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMerkSym(QString::fromUtf8(c.merkSym));
        lib<HostModes>().BizLayerModus = c.biz;
        EXPECT_EQ(DatenUmsetzen(QString::fromUtf8(c.daten), QString::fromUtf8(c.symbole)), QString::fromUtf8(c.expected));
        // Asked again with the same symbols, as every line of a part report is.
        EXPECT_EQ(DatenUmsetzen(QString::fromUtf8(c.daten), QString::fromUtf8(c.symbole)), QString::fromUtf8(c.expected));
    }
}

TEST_F(CodesTest, DatenUmsetzenConvertsTheFileSeparatorOfMeasuredValues)
{
    setMerkSym(QStringLiteral("ist1^ist2^merkbez^"));
    lib<ValueFormat>().WertTrenner = {QStringLiteral(";"), QStringLiteral("|")};
    EXPECT_EQ(DatenUmsetzen(QStringLiteral("1|2^3|4^a|b^"), QStringLiteral("ist1^ist2^merkbez^")),
              QStringLiteral("1;2^3;4^a|b^"));
}

namespace {

// A line of mostly empty columns with values of every length, so that its
// separators stand anywhere in the blocks, and where the plain count puts
// them.
struct ColumnLine {
    std::string line;
    std::vector<qsizetype> seps;
};

ColumnLine columnLine(std::mt19937& random, int columns)
{
    ColumnLine made;
    for (int c = 0; c < columns; ++c) {
        made.line.append(random() % 3 ? 0 : random() % 40, 'x');
        made.line += '^';
    }
    if (random() % 2)
        made.line.append(random() % 20, 'y');
    for (qsizetype i = 0; i < qsizetype(made.line.size()); ++i)
        if (made.line[size_t(i)] == '^')
            made.seps.push_back(i);
    return made;
}

}  // namespace

TEST(HostColumnEndsTest, BothWaysFindTheWantedSeparators)
{
    // Each way must note exactly where the plain count puts the wanted
    // separators, in bytes and in text.
    using namespace zarp::foundation::MessModule::columnEnds;
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int columns = 1 + int(random() % 220);
        const auto [line, seps] = columnLine(random, columns);
        const qsizetype columnsRead = 1 + qsizetype(random() % (columns + 20));
        std::vector<qsizetype> bounds;
        for (qsizetype b = 0; b < columnsRead; ++b)
            if (random() % 4 == 0)
                bounds.push_back(b);
        const qsizetype expectedColumns = std::min(qsizetype(seps.size()), columnsRead);
        const QString wide = QString::fromLatin1(line.data(), qsizetype(line.size()));
        const QStringView text(wide);
        const auto check = [&](const std::vector<qsizetype>& ends, qsizetype found) {
            ASSERT_EQ(found, expectedColumns);
            for (const qsizetype b : bounds) {
                if (b < found) {
                    EXPECT_EQ(ends[size_t(b)], seps[size_t(b)]) << "separator " << b;
                }
            }
        };
        std::vector<qsizetype> ends(size_t(columnsRead), -1);
        check(ends, find<char, ByHand>(line.data(), qsizetype(line.size()), columnsRead, bounds, ends.data()));
        check(ends, find<char16_t, ByHand>(text.utf16(), text.size(), columnsRead, bounds, ends.data()));
#if defined(ZARP_DEPOSIT_BITS)
        if (__builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
            check(ends, findByDeposit<char>(line.data(), qsizetype(line.size()), columnsRead, bounds, ends.data()));
            check(ends, findByDeposit<char16_t>(text.utf16(), text.size(), columnsRead, bounds, ends.data()));
        }
#endif
    }
}

// Separator n as a plain count finds it, near the front and far behind,
// in lines shorter and longer than a block, in bytes and in text.
TEST(HostColumnEndsTest, SeparatorAtIsWhereTheCountPutsIt)
{
    using namespace zarp::foundation::MessModule::columnEnds;
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto [line, seps] = columnLine(random, int(random() % 300));
        const QString wide = QString::fromLatin1(line.data(), qsizetype(line.size()));
        for (const qsizetype n : {qsizetype(0), qsizetype(random() % 320), qsizetype(seps.size()), qsizetype(seps.size()) - 1}) {
            const qsizetype expected = n >= 0 && n < qsizetype(seps.size()) ? seps[size_t(n)] : -1;
            EXPECT_EQ(separatorAt(line.data(), qsizetype(line.size()), n), expected) << "separator " << n;
            EXPECT_EQ(separatorAt(wide.utf16(), wide.size(), n), expected) << "separator " << n;
        }
    }
}

TEST_F(CodesTest, DatenUmsetzenKeepsOrMovesTheValuesOfTheHostColumns)
{
    // Lines in the host's own order keep their values in place; lists that
    // move values are cut at the separators of the placed columns. Every
    // switch that changes a value must still give the reordered line.
    zarp::common::commonState().reportLanguage = 1031;
    const char* inOrder = "pos^merkbez^ist1^ok^";
    const char* moved = "merkbez^ist1^pos^ok^";
    const char* movedSymbols = "pos^ok^merkbez^ist1^";
    struct Case {
        const char* name;
        const char* merkSym;
        const char* symbole;
        bool otherSeparator;
        bool biz;
        const char* daten;
        const char* expected;
    } cases[] = {
        {"as many values as columns", inOrder, inOrder, false, false, "1^Bore^0|1^2^", "1^Bore^0|1^2^"},
        {"fewer values", inOrder, inOrder, false, false, "1^Bore^", "1^Bore^"},
        {"text after the last separator", inOrder, inOrder, false, false, "1^Bore^tail", "1^Bore^"},
        {"more values than columns", inOrder, inOrder, false, false, "1^Bore^0|1^2^x^y^", "1^Bore^0|1^2^"},
        {"more values and a tail", inOrder, inOrder, false, false, "1^Bore^0|1^2^x^tail", "1^Bore^0|1^2^"},
        {"empty values", inOrder, inOrder, false, false, "^^^^", "^^^^"},
        {"fewer empty values", inOrder, inOrder, false, false, "^^", "^^"},
        {"no separator", inOrder, inOrder, false, false, "abc", ""},
        {"empty line", inOrder, inOrder, false, false, "", ""},
        {"measured values, other separator", inOrder, inOrder, true, false, "1^Bore^0|1^2^", "1^Bore^0;1^2^"},
        {"measured column not reached", inOrder, inOrder, true, false, "1^Bore^", "1^Bore^"},
        {"rating under the business layer", inOrder, inOrder, false, true, "1^Bore^0|1^0^", "1^Bore^0|1^rej.^"},
        {"rating code left as it is", inOrder, inOrder, false, true, "1^Bore^0|1^3^", "1^Bore^0|1^3^"},
        {"more symbols than host columns", "pos^merkbez^", inOrder, false, false, "1^Bore^x^", "1^Bore^"},
        {"host column without a symbol at the end", "pos^merkbez^zzz^", "pos^merkbez^", false, false, "1^Bore^z^", "1^Bore^"},
        {"host column without a symbol between", "pos^zzz^merkbez^", "pos^merkbez^", false, false, "1^z^Bore^", "1^Bore^"},
        {"an empty symbol takes the values beyond", "pos^", "pos^^merkbez^", false, false, "1^x^y^", "1^y^"},
        {"first column moved", "merkbez^pos^", "pos^merkbez^", false, false, "Bore^1^", "1^Bore^"},
        {"moved, values changed", moved, movedSymbols, true, true, "Bore^0|1^7^0^", "7^rej.^Bore^0;1^"},
        {"moved, fewer values", moved, movedSymbols, false, false, "Bore^0|1^", "^^Bore^0|1^"},
        {"moved, text after the last separator", moved, movedSymbols, false, false, "Bore^0|1^7^0^tail", "7^0^Bore^0|1^"},
        {"moved, more values", moved, movedSymbols, false, false, "Bore^0|1^7^0^x^y^", "7^0^Bore^0|1^"},
        {"moved, empty values", moved, movedSymbols, false, false, "^^^^", "^^^^"},
        {"moved, no separator", moved, movedSymbols, false, false, "Bore", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMerkSym(QString::fromUtf8(c.merkSym));
        lib<ValueFormat>().WertTrenner = {QStringLiteral(";"), c.otherSeparator ? QStringLiteral("|") : QStringLiteral(";")};
        lib<HostModes>().BizLayerModus = c.biz;
        const QString daten = QString::fromUtf8(c.daten);
        const QString result = DatenUmsetzen(daten, QString::fromUtf8(c.symbole));
        EXPECT_EQ(result, QString::fromUtf8(c.expected));
        // The same from a part of a file's text, into a string in use.
        const QString file = u'<' + daten + u'>';
        QString into = QStringLiteral("an earlier, longer line^^^");
        DatenUmsetzen(QStringView(file).sliced(1, daten.size()), QString::fromUtf8(c.symbole), into);
        EXPECT_EQ(into, QString::fromUtf8(c.expected));
    }
    setMerkSym(QString::fromUtf8(inOrder));
    lib<ValueFormat>().WertTrenner = {QStringLiteral(";"), QStringLiteral(";")};
    lib<HostModes>().BizLayerModus = false;
    // A line that stays whole is the same text, not a copy of it.
    const QString whole = QStringLiteral("1^Bore^0;1^2^");
    EXPECT_EQ(DatenUmsetzen(whole, QString::fromUtf8(inOrder)).constData(), whole.constData());
    // More values than a list can count stay an overflow, in order or not.
    EXPECT_THROW(DatenUmsetzen(QString(32769, u'^'), QString::fromUtf8(inOrder)), zarp::vb::VbError);
    EXPECT_EQ(DatenUmsetzen(QString(32768, u'^'), QString::fromUtf8(inOrder)), QStringLiteral("^^^^"));
    setMerkSym(QString::fromUtf8(moved));
    EXPECT_THROW(DatenUmsetzen(QString(32769, u'^'), QString::fromUtf8(movedSymbols)), zarp::vb::VbError);
    EXPECT_EQ(DatenUmsetzen(QString(32768, u'^'), QString::fromUtf8(movedSymbols)), QStringLiteral("^^^^"));
    setMerkSym(QStringLiteral("zzz^"));
    EXPECT_THROW(DatenUmsetzen(QString(32769, u'^'), QString::fromUtf8(movedSymbols)), zarp::vb::VbError);
    EXPECT_EQ(DatenUmsetzen(QString(32768, u'^'), QString::fromUtf8(movedSymbols)), QString());
}

TEST_F(CodesTest, DatenUmsetzenFindsFewPlacedColumnsInLongLines)
{
    // Forty host columns, four of them in the part report, in another
    // order; values of every length between them, so that the columns
    // read stand anywhere in blocks of characters.
    QString host;
    for (int k = 0; k < 40; ++k)
        host += QStringLiteral("c%1^").arg(k);
    setMerkSym(host);
    const QString symbols = QStringLiteral("c30^c3^c17^c39^");
    for (int shape = 0; shape < 12; ++shape) {
        SCOPED_TRACE(shape);
        QStringList values;
        for (int k = 0; k < 40; ++k)
            values << QString((k * 7 + shape) % (shape + 2), QChar(u'a' + k % 26));
        QString line = values.join(u'^') + u'^';
        if (shape % 3 == 1)
            line += QStringLiteral("more^values^");
        if (shape % 3 == 2)
            line += QStringLiteral("tail");
        const QString expected = values[30] + u'^' + values[3] + u'^' + values[17] + u'^' + values[39] + u'^';
        EXPECT_EQ(DatenUmsetzen(line, symbols), expected);
        // A line read as part of a larger text, into a string that held a
        // longer line before.
        const QString file = QStringLiteral("MERK=") + line + QStringLiteral("\r\n");
        QString into = line + line;
        DatenUmsetzen(QStringView(file).sliced(5, line.size()), symbols, into);
        EXPECT_EQ(into, expected);
        // Cut after column 20: the columns after it are not given.
        const QString cut = line.left(line.indexOf(u'^', values.mid(0, 21).join(u'^').size()) + 1);
        EXPECT_EQ(DatenUmsetzen(cut, symbols), QStringLiteral("^") + values[3] + u'^' + values[17] + u'^');
        // The same lines as the bytes of a file.
        QByteArray bytes = into.toLatin1() + "longer than the line";
        ASSERT_TRUE(DatenUmsetzen(QLatin1StringView(line.toLatin1()), symbols, bytes));
        EXPECT_EQ(QString::fromLatin1(bytes), expected);
        ASSERT_TRUE(DatenUmsetzen(QLatin1StringView(cut.toLatin1()), symbols, bytes));
        EXPECT_EQ(QString::fromLatin1(bytes), QStringLiteral("^") + values[3] + u'^' + values[17] + u'^');
    }
}

TEST_F(CodesTest, DatenUmsetzenGoesByEachPartReportsSymbolsAskedInTurn)
{
    // Part reports read in turn, each with its own symbol line: more lists
    // than any program keeps at hand, asked forwards, backwards and
    // interleaved, each line placed by its own list. Then the host list
    // changes under the same symbol lines.
    QString host;
    QStringList values;
    for (int k = 0; k < 30; ++k) {
        host += QStringLiteral("c%1^").arg(k);
        values << QStringLiteral("v%1").arg(k);
    }
    const QString line = values.join(u'^') + u'^';
    std::vector<QString> lists;
    for (int n = 0; n < 40; ++n) {
        QString symbols;
        for (int j = 0; j < 3 + n % 5; ++j)
            symbols += QStringLiteral("c%1^").arg((n * 7 + j * 5) % 33);  // c30 to c32 are no host columns
        lists.push_back(symbols);
    }
    // The line in a list's order: each symbol's host value, empty for a
    // symbol the host does not send, up to the last symbol it sends.
    const auto expectedFor = [&](const QString& symbols, int hostColumns) {
        QString out;
        qsizetype sent = 0;
        for (const QString& sym : symbols.split(u'^', Qt::SkipEmptyParts)) {
            const int k = sym.mid(1).toInt();
            if (k < hostColumns)
                out += values[k];
            out += u'^';
            if (k < hostColumns)
                sent = out.size();
        }
        return out.left(sent);
    };
    std::vector<int> order;
    for (int n = 0; n < 40; ++n)
        order.push_back(n);
    for (int n = 39; n >= 0; --n)
        order.push_back(n);
    for (int n = 0; n < 40; ++n)
        order.push_back((n * 17) % 40);
    for (int hostColumns : {30, 20}) {
        setMerkSym(host.left(host.indexOf(QStringLiteral("c%1^").arg(hostColumns - 1)) + QStringLiteral("c%1^").arg(hostColumns - 1).size()));
        for (int n : order) {
            SCOPED_TRACE(lists[size_t(n)].toStdString() + " host columns " + std::to_string(hostColumns));
            const QString expected = expectedFor(lists[size_t(n)], hostColumns);
            const QString given = hostColumns == 30 ? line : values.mid(0, hostColumns).join(u'^') + u'^';
            EXPECT_EQ(DatenUmsetzen(given, lists[size_t(n)]), expected);
            QByteArray bytes;
            ASSERT_TRUE(DatenUmsetzen(QLatin1StringView(given.toLatin1()), lists[size_t(n)], bytes));
            EXPECT_EQ(QString::fromLatin1(bytes), expected);
        }
    }
}

TEST_F(CodesTest, DatenUmsetzenFindsColumnsAmongManyEmptyOnes)
{
    // A host list of 170 columns, most of them empty in a line: blocks of
    // nothing but separators, and placed columns anywhere in them, next to
    // each other, at a block's edge and as the line's last column. A line
    // of fewer separators fills the places up to the last column it holds.
    QString host;
    for (int k = 0; k < 170; ++k)
        host += QStringLiteral("c%1^").arg(k);
    setMerkSym(host);
    constexpr int kAll = -1;
    struct Case {
        const char* name;
        std::vector<int> placed;  // host columns, in the part report's order
        std::vector<int> filled;  // host columns holding a value (kAll: every one)
        int separators;           // the line's separators (170: every column)
    } cases[] = {
        {"all empty", {0, 5, 100, 169}, {}, 170},
        {"neighbours among empty columns", {41, 40, 42, 39, 0, 157}, {0, 2, 3, 39, 40, 41, 42, 67, 157}, 170},
        {"placed at every block edge", {15, 16, 31, 32, 63, 64, 95, 96, 127, 128}, {1, 15, 32, 64, 96, 127}, 170},
        {"the last column, filled", {169, 1}, {1, 169}, 170},
        {"values everywhere", {160, 80, 7, 8}, {kAll}, 170},
        {"fewer separators than columns", {150, 3, 20}, {3, 20, 150}, 60},
        {"the line ends inside a placed column", {100, 30, 59}, {kAll}, 59},
        {"no separator", {0, 1, 2}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values;
        for (int k = 0; k < 170; ++k) {
            const bool holds = c.filled == std::vector<int>{kAll} || std::find(c.filled.begin(), c.filled.end(), k) != c.filled.end();
            values << (holds ? QString(k % 5 + 1, QChar(u'a' + k % 26)) : QString());
        }
        QString line;
        for (int k = 0; k < c.separators; ++k)
            line += values[k] + u'^';
        if (c.separators < 170)
            line += values[c.separators];  // the rest of the line, without its separator
        QString symbols;
        QStringList byPlace;
        qsizetype placesFilled = 0;
        for (const int column : c.placed) {
            symbols += QStringLiteral("c%1^").arg(column);
            byPlace << (column < c.separators ? values[column] : QString());
            if (column < c.separators)
                placesFilled = byPlace.size();
        }
        QString expected;
        for (qsizetype p = 0; p < placesFilled; ++p)
            expected += byPlace[p] + u'^';
        EXPECT_EQ(DatenUmsetzen(line, symbols), expected);
        QByteArray bytes;
        ASSERT_TRUE(DatenUmsetzen(QLatin1StringView(line.toLatin1()), symbols, bytes));
        EXPECT_EQ(QString::fromLatin1(bytes), expected);
    }
}

TEST_F(CodesTest, FeldRechtLastMatchingEntryDecidesWithoutCase)
{
    EXPECT_FALSE(FeldRecht(QStringLiteral("a_b_nr"), QStringLiteral("read")));  // empty table
    auto add = [](const char* rights) {
        clsRechte r;
        r.AddRights(QString::fromUtf8(rights));
        lib<FieldRights>().FeldRechte.append(r);
    };
    add("A_B_NR$read:write");
    add("other$read");
    EXPECT_TRUE(FeldRecht(QStringLiteral("a_b_nr"), QStringLiteral("write")));
    add("a_b_Nr$read");
    EXPECT_FALSE(FeldRecht(QStringLiteral("a_b_nr"), QStringLiteral("write")));
    EXPECT_TRUE(FeldRecht(QStringLiteral("A_B_NR"), QStringLiteral("read")));
    EXPECT_FALSE(FeldRecht(QStringLiteral("missing"), QStringLiteral("read")));
}

TEST_F(CodesTest, SortiereZahlenMovesCompanionsAlong)
{
    QList<double> two{10, 9};
    QStringList twoB{QStringLiteral("ten"), QStringLiteral("nine")};
    SortiereZahlen(two, twoB);
    EXPECT_EQ(two, (QList<double>{9, 10}));
    EXPECT_EQ(twoB, (QStringList{QStringLiteral("nine"), QStringLiteral("ten")}));

    QList<double> v;
    QStringList b;
    for (int i = 0; i < 200; ++i) {
        const double x = (i * 37) % 101 - 50.5;  // repeats included
        v << x;
        b << QString::number(x);
    }
    SortiereZahlen(v, b);
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(v[i - 1], v[i]);
        }
        EXPECT_EQ(b[i], QString::number(v[i]));
    }
}

TEST_F(CodesTest, SortiereZahlenSortsOnlyTheRangeAndStopsQuietly)
{
    QList<double> v{5, 4, 3, 2, 1};
    QStringList b{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")};
    SortiereZahlen(v, b, 1, 3);
    EXPECT_EQ(v, (QList<double>{5, 2, 3, 4, 1}));
    QList<double> w{3, 1, 2};
    QStringList shortB{QStringLiteral("3")};
    EXPECT_NO_THROW(SortiereZahlen(w, shortB));  // companion too short: ends quietly
}

TEST_F(CodesTest, SortiereTextComparesByCodesAndFailsLoudly)
{
    QStringList v{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C")};
    QStringList b{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    SortiereText(v, b);
    EXPECT_EQ(v, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(b, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1")}));

    // A range of two compares without case: "b" and "A" swap, "a" and "A" keep their order.
    QStringList two{QStringLiteral("b"), QStringLiteral("A")};
    QStringList twoB{QStringLiteral("1"), QStringLiteral("2")};
    SortiereText(two, twoB);
    EXPECT_EQ(two, (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
    QStringList same{QStringLiteral("a"), QStringLiteral("A")};
    SortiereText(same, twoB);
    EXPECT_EQ(same, (QStringList{QStringLiteral("a"), QStringLiteral("A")}));

    QStringList shortB{QStringLiteral("x")};
    QStringList w{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    EXPECT_THROW(SortiereText(w, shortB), zarp::vb::VbError);
}

TEST_F(CodesTest, TauscheSwapsValues)
{
    QString a = QStringLiteral("a");
    QString b = QStringLiteral("b");
    Tausche(a, b);
    EXPECT_EQ(a, QStringLiteral("b"));
    EXPECT_EQ(b, QStringLiteral("a"));
}
