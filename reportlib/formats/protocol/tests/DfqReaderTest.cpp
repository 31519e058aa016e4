/*
 * Feeds DFQ text to the reader class and compares the lines it gives, as caret-separated strings.
 * Helpers build the text from key fields, which describe the characteristics, and value lines,
 * which carry a slot for each characteristic; the tests vary the order, indexes, contents and
 * number of parts. read() creates a reader for each text and expects the import to succeed, while
 * the last test imports repeatedly into one reader to see what failures leave behind. One test
 * also sets the report type and the working mode in shared settings, because they decide which
 * value column is filled.
 */
#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"
#include "reportlib/formats/protocol/tests/ProtocolFixtures.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <vector>

namespace zarp::protocol {
namespace {

using testenv::PublicReader;

// Sets the column order of the expected lines. The samples of a characteristic share one column,
// joined by semicolons. A line ends after the value column that was filled: a 7 in ist1 gives
// "1^^0^^^^7^", while a 7 in ist2 leaves ist1 empty and gives "1^^0^^^^^7^".
const QString kDfqSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^ist1^ist2^");

// The transfer format's separators: between the characteristics' parts of a
// value line, and between the fields (value, attribute, date ...) of a slot.
const QChar kSlot(char16_t(15));
const QChar kField(char16_t(20));

/// One characteristic's key fields as a test writes them.
struct Char {
    // The limits are absolute here, as K2110 and K2111 carry them, whereas the expected lines hold
    // deviations from the nominal value. An empty member means that its key is not written, except
    // for number.
    QString number, text, nominal, lower, upper, unit;
};

/// A value slot: measured value, attribute 0 and a date, as written by a
/// measuring program.
QString slot(const QString& value, const QString& attribute = QStringLiteral("0"))
{
    // The date is the same in every slot, as no expected line shows it; tests vary only the value
    // and the attribute.
    return value + kField + attribute + kField + QStringLiteral("14.12.2026/10:00:00");
}

/// A value line of parts (with the optional final separator).
QString valueLine(const QStringList& parts) { return parts.join(kSlot) + kSlot; }

/// The key field lines of the characteristics (only the fields that are
/// set), characteristic after characteristic, with or without the index.
enum class Layout { Grouped, Indexed };
QString keyFields(const std::vector<Char>& chars, Layout layout)
{
    // The table order is the order in the file, and it matters. K2001 comes first because it
    // begins the characteristic that fields without an index belong to, and K2101 stands before
    // the limits because a deviation is taken from the nominal value known when the limit is read.
    const std::vector<std::pair<const char*, QString Char::*>> fields{
        {"K2001", &Char::number}, {"K2002", &Char::text},  {"K2101", &Char::nominal},
        {"K2110", &Char::lower},  {"K2111", &Char::upper}, {"K2142", &Char::unit}};
    // Indexes in the file count from 1, so chars[0] gives "K2001/1" in the indexed layout and
    // plain "K2001" in the grouped one.
    const auto key = [&](const char* k, size_t i) {
        return layout == Layout::Grouped ? QString::fromLatin1(k) : QString::fromLatin1(k) + u'/' + QString::number(i + 1);
    };
    // The two header lines carry no index in either layout; K0100 states the number of
    // characteristics.
    QStringList out{QStringLiteral("K0100 %1").arg(chars.size()), QStringLiteral("K1001 Gehaeuse")};
    // K2001 is written even for an empty number. Without it, the fields of a grouped
    // characteristic would be added to the one before.
    for (size_t i = 0; i < chars.size(); ++i)
        for (const auto& [k, member] : fields)
            if (!(chars[i].*member).isEmpty() || member == &Char::number)
                out << key(k, i) + u' ' + chars[i].*member;
    // The final line break lets a caller append value lines directly; otherwise the first of them
    // would run into the last key field.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Runs the DFQ reader on text with the columns of kDfqSymbols. Tests that expect success go
// through read(); those that expect a failure, or look at one reader over several imports, call
// import() themselves.
class DfqReader : public PublicReader {
protected:
    // Creates a reader up front, so that a test can call import() without going through read()
    // first.
    void SetUp() override
    {
        PublicReader::SetUp();
        create(clsMessProtokollImpDFQ::staticClassInfo(), kDfqSymbols);
    }
    // Starts with a new reader each time, so that lines of one case cannot show up in the next.
    // The import has to succeed even where the expected list is empty: a file without usable
    // values is not an error.
    QStringList read(const QString& text)
    {
        create(clsMessProtokollImpDFQ::staticClassInfo(), kDfqSymbols);
        EXPECT_TRUE(import(text));
        return lines();
    }
};

// The second characteristic lacks a lower limit and a unit, which shows whether a reader wrongly
// carries these over from the first.
const std::vector<Char> kThree{
    {QStringLiteral("1"), QStringLiteral("Bohrung"), QStringLiteral("10"), QStringLiteral("9.98"), QStringLiteral("10.05"), QStringLiteral("mm")},
    {QStringLiteral("2"), QStringLiteral("Nut"), QStringLiteral("5"), QString(), QStringLiteral("5.1"), QString()},
    {QStringLiteral("3"), QStringLiteral("Winkel"), QStringLiteral("45"), QStringLiteral("44.5"), QStringLiteral("45.5"), QStringLiteral("Grad")},
};

// Each line is one sample of all three characteristics, so the values are collected by slot: the
// first slots, 10.01 and 9.99, become "10.01;9.99" of characteristic 1.
const QString kThreeValues = valueLine({slot(QStringLiteral("10.01")), slot(QStringLiteral("5.02")), slot(QStringLiteral("45.1"))}) + QStringLiteral("\r\n")
                             + valueLine({slot(QStringLiteral("9.99")), slot(QStringLiteral("5.03")), slot(QStringLiteral("44.9"))}) + QStringLiteral("\r\n");

const QStringList kThreeLines{
    QStringLiteral("1^Bohrung^10^0.05^-0.02^mm^10.01;9.99^"),
    // Without K2110 of its own the lower side is open, not that of the
    // characteristic before.
    QStringLiteral("2^Nut^5^0.1^^^5.02;5.03^"),
    QStringLiteral("3^Winkel^45^0.5^-0.5^Grad^45.1;44.9^"),
};

// One input text with the lines it must give. An empty expected list stands for an import that
// succeeds but yields nothing.
struct DfqCase {
    const char* name;
    QString file;
    QStringList expected;
};

TEST_F(DfqReader, TheFieldsOfACharacteristicFollowItsNumberWithOrWithoutIndex)
{
    // Written in order, with or without the index the format may write
    // after a slash, the fields belong to the characteristic begun by the
    // last K2001 line.
    const std::pair<const char*, Layout> layouts[] = {{"grouped", Layout::Grouped}, {"grouped with indexes", Layout::Indexed}};
    for (const auto& [name, layout] : layouts) {
        SCOPED_TRACE(name);
        // Both layouts are held against the same lines, so an index on fields that are already in
        // order must change nothing.
        EXPECT_EQ(read(keyFields(kThree, layout) + kThreeValues), kThreeLines);
    }
}

// An index says which characteristic a key field, and which slot of the
// value lines, belongs to, wherever the field stands in the file.
TEST_F(DfqReader, AnIndexedFieldBelongsToTheCharacteristicOfItsIndex)
{
    // The two slots hold values far apart, near 148 and near 96, so a value given to the wrong
    // characteristic is plain to see.
    const QString values = valueLine({slot(QStringLiteral("148.021")), slot(QStringLiteral("95.981"))}) + u'\n'
                           + valueLine({slot(QStringLiteral("148.022")), slot(QStringLiteral("95.982"))}) + u'\n';
    const QString first = QStringLiteral("K2001/1 1\nK2002/1 Laenge\nK2101/1 148\nK2110/1 147.9\nK2111/1 148.1\n");
    const QString second = QStringLiteral("K2001/2 2\nK2002/2 Breite\nK2101/2 96\nK2110/2 95.8\nK2111/2 96.2\nK2142/2 mm\n");
    const QStringList inOrder{QStringLiteral("1^Laenge^148^0.1^-0.1^^148.021;148.022^"), QStringLiteral("2^Breite^96^0.2^-0.2^mm^95.981;95.982^")};
    // Lines come out in the order in which the characteristics first appear among the key fields,
    // not by index. The values still follow the index: Breite comes first here but keeps the
    // second slot. A K2002/2 standing before K2001/1 is enough to put it first.
    const QStringList reversed{inOrder[1], inOrder[0]};
    // Characteristic 2 left out of the key fields; its slot still stands in the value lines.
    const QString third = QString(second).replace(QStringLiteral("/2 "), QStringLiteral("/3 ")).replace(QStringLiteral("K2001/3 2"), QStringLiteral("K2001/3 3"));
    // The middle slot holds 1 and 2, which no line may show. Index 3 has to pick the third slot,
    // although its characteristic is only the second one described.
    const QString threeSlots = valueLine({slot(QStringLiteral("148.021")), slot(QStringLiteral("1")), slot(QStringLiteral("95.981"))}) + u'\n'
                               + valueLine({slot(QStringLiteral("148.022")), slot(QStringLiteral("2")), slot(QStringLiteral("95.982"))}) + u'\n';
    const DfqCase cases[] = {
        {"blocks in index order", first + second + values, inOrder},
        {"the second block first", second + first + values, reversed},
        {"fields sorted by key", QStringLiteral("K2001/1 1\nK2001/2 2\nK2002/1 Laenge\nK2002/2 Breite\nK2101/1 148\nK2101/2 96\n"
                                                "K2110/1 147.9\nK2110/2 95.8\nK2111/1 148.1\nK2111/2 96.2\nK2142/2 mm\n") + values,
         inOrder},
        {"a field before its number", QStringLiteral("K2002/2 Breite\nK2001/1 1\nK2002/1 Laenge\nK2101/1 148\nK2110/1 147.9\nK2111/1 148.1\n"
                                                    "K2001/2 2\nK2101/2 96\nK2110/2 95.8\nK2111/2 96.2\nK2142/2 mm\n") + values,
         reversed},
        {"fields after the values", first + QStringLiteral("K2001/2 2\nK2002/2 Breite\nK2101/2 96\nK2110/2 95.8\n") + values
                                        + QStringLiteral("K2111/2 96.2\nK2142/2 mm\n"),
         inOrder},
        {"an index left out", first + third + threeSlots, {inOrder[0], QString(inOrder[1]).replace(0, 1, u'3')}},
    };
    for (const DfqCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file), c.expected);
        // Key fields that follow the values, or indexes out of order, must not be taken for the
        // start of another part. The cast is needed to reach a method of the DFQ class.
        EXPECT_FALSE(std::dynamic_pointer_cast<clsMessProtokollImpDFQ>(reader)->furtherPartsLeftOut());
    }
    // A field without an index after the values still belongs to the
    // characteristic begun last.
    EXPECT_EQ(read(QStringLiteral("K2001 1\nK2101 10\n") + valueLine({slot(QStringLiteral("10.01"))}) + QStringLiteral("\nK2111 10.05\nK2142 mm\n")),
              QStringList{QStringLiteral("1^^10^0.05^^mm^10.01^")});
}

// Samples written as key fields (value K0001, attribute K0002) are beyond
// what the reader takes: such a file gives no line.
TEST_F(DfqReader, ValuesGivenAsKeyFieldsGiveNoLine)
{
    const QString values = QStringLiteral(
        "K0001/1 10.01\r\nK0002/1 0\r\nK0004/1 14.12.2026/10:00:00\r\nK0001/2 5.02\r\nK0001/3 45.1\r\n"
        "K0001/1 9.99\r\nK0001/2 5.03\r\nK0001/3 44.9\r\n");
    // read() also checks that the import succeeds, so such a file is told apart from an unreadable
    // one: no error, but no line either.
    EXPECT_EQ(read(keyFields(kThree, Layout::Indexed) + values), QStringList{});
    EXPECT_EQ(read(QStringLiteral("K2001 1\nK0001 1.5\nK0001 1.6\n")), QStringList{});
}

// Each case sets only the key fields it is about, so the other columns show what the reader writes
// by default: 0 for a missing nominal value, and nothing for a missing deviation, text or unit.
// Samples without a valid value keep their place, as in "12.345;;12.351", so that the later ones
// do not move up.
TEST_F(DfqReader, KeyFieldsAndValues)
{
    // Gives 25 lines with the values 1 to 25. With K8500 at 5 only the first five become samples,
    // "1;2;3;4;5".
    const auto lines25 = [] {
        QString out;
        for (int i = 1; i <= 25; ++i)
            out += valueLine({slot(QString::number(i))}) + u'\n';
        return out;
    }();
    // Rounding has an order: the nominal 12.34567 becomes 12.346 first, and the limit 12.3460049
    // is then compared with that, which leaves 0.0000049, or 0 at five places. From the unrounded
    // nominal it would be 0.00033. A limit read before any nominal is measured from 0, so 9.98
    // stays 9.98 and is not corrected when K2101 follows. A nominal that is no number leaves 0 in
    // place in the same way, and the limit 1 gives the deviation 1.
    const DfqCase cases[] = {
        {"limits become deviations", QStringLiteral("K2001 1\nK2101 10\nK2110 9.98\nK2111 10.05\n") + valueLine({slot(QStringLiteral("10"))}),
         {QStringLiteral("1^^10^0.05^-0.02^^10^")}},
        // An empty tolerance is an open side: 0 would put the upper limit on
        // the nominal and fail every value above it.
        {"a side without limit or allowance stays open",
         QStringLiteral("K2001 1\nK2101 10\nK2110 9.95\n") + valueLine({slot(QStringLiteral("10.02"))}), {QStringLiteral("1^^10^^-0.05^^10.02^")}},
        {"a limit before the nominal deviates from the nominal given so far",
         QStringLiteral("K2001 1\nK2110 9.98\nK2101 10\nK2111 10.05\n") + valueLine({slot(QStringLiteral("10"))}),
         {QStringLiteral("1^^10^0.05^9.98^^10^")}},
        {"other key fields have no effect", QStringLiteral("K2001 1\nK2101 10\nK2120 1\nK2130 5\n") + valueLine({slot(QStringLiteral("10"))}),
         {QStringLiteral("1^^10^^^^10^")}},
        {"allowances give the deviations where no limit is given",
         QStringLiteral("K2001 1\nK2101 10\nK2112 -0.02\nK2113 0.05\n") + valueLine({slot(QStringLiteral("10"))}),
         {QStringLiteral("1^^10^0.05^-0.02^^10^")}},
        {"a limit goes before its side's allowance",
         QStringLiteral("K2001 1\nK2101 10\nK2112 -0.5\nK2110 9.98\nK2113 0.2\nK2111 10.05\n") + valueLine({slot(QStringLiteral("10"))}),
         {QStringLiteral("1^^10^0.05^-0.02^^10^")}},
        {"nominal rounded to 3 places, deviation to 5",
         QStringLiteral("K2001 1\nK2101 12.34567\nK2111 12.3460049\n") + valueLine({slot(QStringLiteral("12.345674"))}),
         {QStringLiteral("1^^12.346^0^^^12.34567^")}},
        {"subgroup size 5 of 25 lines", QStringLiteral("K2001 1\nK8500 5\n") + lines25, {QStringLiteral("1^^0^^^^1;2;3;4;5^")}},
        {"without subgroup size all lines", QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("1"))}) + u'\n' + valueLine({slot(QStringLiteral("2"))}),
         {QStringLiteral("1^^0^^^^1;2^")}},
        {"attribute 255 leaves an empty sample",
         QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("12.345"))}) + u'\n' + valueLine({slot(QStringLiteral("12.3"), QStringLiteral("255"))}) + u'\n'
             + valueLine({slot(QStringLiteral("12.351"))}),
         {QStringLiteral("1^^0^^^^12.345;;12.351^")}},
        // 256 marks a value deleted in the measuring program: it is no
        // measurement, and an out-of-tolerance one must not rate the row.
        {"attribute 256 (deleted) leaves an empty sample",
         QStringLiteral("K2001 1\nK2101 12.35\nK2110 12.3\nK2111 12.4\n") + valueLine({slot(QStringLiteral("12.345"))}) + u'\n'
             + valueLine({slot(QStringLiteral("148.5"), QStringLiteral("256"))}) + u'\n' + valueLine({slot(QStringLiteral("12.351"))}),
         {QStringLiteral("1^^12.35^0.05^-0.05^^12.345;;12.351^")}},
        {"empty value leaves an empty sample", QStringLiteral("K2001 1\n") + valueLine({slot(QString())}) + u'\n' + valueLine({slot(QStringLiteral("1"))}),
         {QStringLiteral("1^^0^^^^;1^")}},
        {"caret in the description", QStringLiteral("K2001 1\nK2002 a^b\n") + valueLine({slot(QStringLiteral("1"))}), {QStringLiteral("1^a b^0^^^^1^")}},
        {"unit trimmed", QStringLiteral("K2001 1\nK2142  mm \n") + valueLine({slot(QStringLiteral("1"))}), {QStringLiteral("1^^0^^^mm^1^")}},
        {"non-numeric nominal changes nothing", QStringLiteral("K2001 1\nK2101 abc\nK2111 1\n") + valueLine({slot(QStringLiteral("1"))}),
         {QStringLiteral("1^^0^1^^^1^")}},
        {"key fields without values give no line", QStringLiteral("K2001 1\nK2002 Bohrung\nK2101 10\n"), {}},
        {"a line with a slot too many ends the values",
         QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("1"))}) + u'\n' + valueLine({slot(QStringLiteral("2")), slot(QStringLiteral("9"))}) + u'\n'
             + valueLine({slot(QStringLiteral("3"))}),
         {QStringLiteral("1^^0^^^^1;2^")}},
        {"small values in exponent form", QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("0.00001"))}), {QStringLiteral("1^^0^^^^1E-05^")}},
    };
    // In the case with a slot too many, the offending line still gives its first slot, the 2, but
    // the 3 on the line after it is no longer read.
    for (const DfqCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file), c.expected);
    }
}

// A file may hold several parts one after the other. Only the first is
// read, so that no value of another part becomes a sample of its
// characteristics, and the reader tells that it left values out.
TEST_F(DfqReader, OnlyTheFirstOfSeveralPartsIsRead)
{
    // The parts share the characteristic number 1 but differ in nominal value, 148 against 500, so
    // mixed-up fields or samples would show in the line.
    const QString part1 = QStringLiteral("K0100 1\nK1001 A\nK2001 1\nK2101 148\n");
    const QString part2 = QStringLiteral("K0100 1\nK1001 B\nK2001 1\nK2101 500\n");
    const QString value1 = valueLine({slot(QStringLiteral("148.01"))}) + u'\n';
    const QString value2 = valueLine({slot(QStringLiteral("500.101"))}) + u'\n';
    const QStringList first{QStringLiteral("1^^148^^^^148.01^")};
    const struct {
        const char* name;
        QString file;
        QStringList expected;
        // True only where values were skipped. A K2001 after the values with no value line behind
        // it loses nothing and leaves it false.
        bool leftOut;
    } cases[] = {
        {"value lines", part1 + value1 + part2 + value2, first, true},
        {"the first part without values", part1 + part2 + value2, {}, true},
        {"one part", part1 + value1, first, false},
        {"a key field after the values, no value after it", part1 + value1 + QStringLiteral("K2001 2\n"), first, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file), c.expected);
        EXPECT_EQ(std::dynamic_pointer_cast<clsMessProtokollImpDFQ>(reader)->furtherPartsLeftOut(), c.leftOut);
    }
}

// The samples go to ist2 only for a P type, written in either case, that also has a K3301 text or
// runs in mode 1. A P type with neither, or another type with both, fills ist1.
TEST_F(DfqReader, SecondValueColumnForTheVdaPTypes)
{
    struct Case {
        const char* name;
        const char* type;
        bool marker;
        int16_t mode;
        const char* expected;
    };
    const Case cases[] = {
        {"P type with K3301 text", "VDA25P", true, 0, "1^^0^^^^^7^"},
        {"P type in buyer mode", "vda23p", false, 1, "1^^0^^^^^7^"},
        {"P type, supplier, no text", "vda24p", false, 0, "1^^0^^^^7^"},
        {"other type with K3301 text", "vda25", true, 1, "1^^0^^^^7^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are shared and outlive a case, so each case sets both before it reads;
        // otherwise the mode of the case before would still hold.
        foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QString::fromLatin1(c.type);
        foundation::lib<foundation::HostModes>().ArbeitsModus = c.mode;
        const QString marker = c.marker ? QStringLiteral("K3301 Kunde\n") : QString();
        EXPECT_EQ(read(QStringLiteral("K2001 1\n") + marker + valueLine({slot(QStringLiteral("7"))})), QStringList{QString::fromLatin1(c.expected)});
    }
}

TEST_F(DfqReader, UnreadableInputFailsWithoutLines)
{
    const QString good = QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("1"))});
    // Puts one line into the reader first, so that the end of the test can show that the failures
    // neither removed nor added any. The rest makes no sense without it, hence the ASSERT.
    ASSERT_TRUE(import(good));
    // A value or a subgroup size that is no number fails the whole import, unlike a nominal value
    // of that kind. In the first case even the valid 1 of the first characteristic must not be
    // kept.
    const std::pair<const char*, QString> bad[] = {
        {"non-numeric value", QStringLiteral("K2001 1\nK2001 2\n") + valueLine({slot(QStringLiteral("1")), slot(QStringLiteral("1,5x"))})},
        {"decimal comma", QStringLiteral("K2001 1\n") + valueLine({slot(QStringLiteral("1,5"))})},
        {"K8500 text", QStringLiteral("K2001 1\nK8500 fuenf\n") + valueLine({slot(QStringLiteral("1"))})},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        // Uses import() on the same reader; read() would create a new one and expect success.
        EXPECT_FALSE(import(text));
    }
    EXPECT_FALSE(importPath(tmp.filePath(QStringLiteral("missing.dfq"))));
    // With the part report number set to 0, even the text that was read before has to fail.
    reader->invoke(u"m_iTeilberichtsNr", com::MemberKind::PropertyLet, {vb::Variant(int16_t(0))});
    EXPECT_FALSE(import(good));
    // The line of the first import is there once and unchanged after all the failed ones.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("1^^0^^^^1^")});
}

}  // namespace
}  // namespace zarp::protocol
