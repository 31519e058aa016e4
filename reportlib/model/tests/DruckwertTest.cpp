/*
 * Checks how TeilBericht turns the stored items of a report line into printed text. Each test
 * fills a line through fillOneLine, with overrides for the symbols it cares about, and then asks
 * for one value with GetSymValue, for a cell of one or more symbols with GetVari, or for an
 * unjudged sample column with StichprobeSpalte. The number of decimals and the host modes live
 * outside the report object and take effect when a value is asked for, even on a report filled
 * earlier. Square brackets in the expected texts mark values that are out of tolerance or
 * otherwise not in order.
 */
#include "ModelTestEnv.h"

#include "platform/vb/VbError.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/HostModes.h"

#include <tuple>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

using Overrides = std::map<QString, QString>;

class Druckwert : public ModelTest {};

// A nest cell: "*mode/count*", then the samples parted by ";" and their values parted by ":". In
// mode 2 each sample starts with its x-bar value, so 10.0 is the mean of 9.9, 10.1 and 10.0, and
// 10.2 that of 10.3, 10.1 and 10.2.
const QString kNest = QStringLiteral("*2/3*10.0:9.9:10.1:10.0;10.2:10.3:10.1:10.2");

}  // namespace

TEST_F(Druckwert, RowNumberAndRawValues)
{
    TeilBericht tb;
    fillOneLine(tb);
    EXPECT_EQ(tb.GetSymValue(5, QStringLiteral("nr"), QString()), QStringLiteral("5"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("merkbez"), QString()), QStringLiteral("Bohrung"));
    // An unknown symbol yields an empty string, it does not throw.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("unbekannt"), QString()), QString());
}

// The text of "tol" is built from "ot" and "ut". Limits of equal size and opposite sign collapse
// to one number behind the plus-minus sign, whether or not the upper one was typed with a plus;
// other pairs print as upper/lower. A missing upper limit keeps the slash ("/-0.1"), so the number
// can't be taken for an upper limit, while a missing lower one leaves just "+0.1".
TEST_F(Druckwert, ToleranceText)
{
    struct Case {
        const char* name;
        const char* ot;
        const char* ut;
        // With -1 the numbers keep the digits they were typed with. Any other value here pads or
        // rounds: with 2, "+0.1" becomes 0.10 and "+0.125" becomes +0.13, the half going away from
        // zero.
        int decimals;
        const char* expected;
    } cases[] = {
        {"symmetric", "+0.1", "-0.1", -1, "\u00b10.1"},
        {"symmetric without plus", "0.1", "-0.1", -1, "\u00b10.1"},
        {"symmetric with two decimals", "+0.1", "-0.1", 2, "\u00b10.10"},
        {"asymmetric", "+0.2", "-0.1", -1, "+0.2/-0.1"},
        {"both below nominal", "-0.05", "-0.15", -1, "-0.05/-0.15"},
        {"upper only", "0.1", "", -1, "+0.1"},
        {"lower only", "", "-0.1", -1, "/-0.1"},
        {"both open", "", "", -1, ""},
        {"asymmetric rounded by the format", "+0.125", "-0.1", 2, "+0.13/-0.10"},
        {"no numbers", "x", "y", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew on each pass, because the setting is not part of the report and would carry
        // over from the case before.
        setDecimals(c.decimals);
        TeilBericht tb;
        fillOneLine(tb, {{QStringLiteral("ot"), QString::fromUtf8(c.ot)}, {QStringLiteral("ut"), QString::fromUtf8(c.ut)}});
        EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("tol"), QString()), QString::fromUtf8(c.expected));
    }
}

TEST_F(Druckwert, NominalValueAndTolerancesWithTheLinesDecimals)
{
    TeilBericht tb;
    // A nominal value that is no number prints as typed, never as a blank.
    fillOneLine(tb, {{QStringLiteral("sollwert"), QStringLiteral("M8")}});
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("sollwert"), QString()), QStringLiteral("M8"));
    TeilBericht plain;
    fillOneLine(plain);
    EXPECT_EQ(plain.GetSymValue(1, QStringLiteral("ot"), QString()), QStringLiteral("+0.1"));
    // The report is already filled here. The same object now prints 10.00 and -0.10, which shows
    // that the decimals are applied on reading and not when the line is stored.
    setDecimals(2);
    EXPECT_EQ(plain.GetSymValue(1, QStringLiteral("sollwert"), QString()), QStringLiteral("10.00"));
    EXPECT_EQ(plain.GetSymValue(1, QStringLiteral("ut"), QString()), QStringLiteral("-0.10"));
}

TEST_F(Druckwert, MeasuredValuesThroughTheFormat)
{
    struct Case {
        const char* name;
        // An empty or blank format acts like "#wert". LF, CR LF and form feed each end a format
        // line and print as CR LF, but a lone CR becomes part of the key. The key is then unknown,
        // and the whole item prints without any judging, so 10.2 stays without brackets.
        const char* format;
        // A CR in the cell parts its lines and prints as a CR, unlike the breaks of a format,
        // which print as CR LF. The empty part after a final ";" neither prints nor counts in
        // "#amws" and "#pmws": one of two values is 50 percent.
        const char* cell;
        const char* expected;
        // Goes into m_bNio. With "#text" the values are not judged one by one; this flag alone
        // puts the brackets, around the whole item.
        bool nio = false;
    } cases[] = {
        {"empty format", "", "10.05;10.2;", "10.05;[10.2]"},
        {"blanks only", "   ", "10.05;10.2;", "10.05;[10.2]"},
        {"a key with blanks around", "  #xq ", "10.05;10.2;", "[10.1250]"},
        {"attr with a blank after", "#attr ", "10.05;10.2;", "10.05;[10.2]"},
        {"vonbis means wert", "#vonbis", "10.05;10.2;", "10.05;[10.2]"},
        {"mean out of tolerance", "#xq", "10.05;10.2;", "[10.1250]"},
        {"marked count", "#amws", "10.05;10.2;", "1"},
        {"marked percentage", "#pmws", "10.05;10.2;", "50.0000"},
        {"literal texts around", "\u00d8 #wert mm", "10.05;10.2", "\u00d8 10.05;[10.2] mm"},
        {"smallest and largest", "#xmin #xmax", "10.05;10.2", "10.0500 [10.2000]"},
        {"range is not judged", "#r", "10.05;10.2", "0.1500"},
        {"unit", "#einheit", "10.05", "mm"},
        {"every value marked", "#nio", "10.05", "[10.05]"},
        {"item text", "#text", "10.05;10.2", "10.05;10.2"},
        {"item text not in order", "#text", "10.05;10.2", "[10.05;10.2]", true},
        {"unknown key prints the item", "#foo", "10.05", "10.05"},
        {"key ending a line", "#wert\n#xq", "10.05;10.2", "10.05;[10.2]\r\n[10.1250]"},
        {"CR LF breaks", "#amws\r\n#pmws", "10.05;10.2", "1\r\n50.0000"},
        {"form feed breaks", "#amws\f#pmws", "10.05;10.2", "1\r\n50.0000"},
        {"a stray CR makes an unknown key", "#amws\r", "10.05;10.2", "10.05;10.2"},
        {"a literal alone", "Sichtpr\u00fcfung", "10.05", "Sichtpr\u00fcfung"},
        {"several lines", "#wert", "10.05:10.2\r9.8", "10.05:[10.2]\r[9.8]"},
        {"empty cell", "#wert", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeilBericht tb;
        fillOneLine(tb, {{QStringLiteral("format"), QString::fromUtf8(c.format)},
                         {QStringLiteral("ist1"), QString::fromUtf8(c.cell)},
                         {QStringLiteral("mass"), QStringLiteral("mm")}});
        tb.m_bNio = c.nio;
        EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1"), QString()), QString::fromUtf8(c.expected));
    }
}

// A key can also be joined to the symbol itself, as in "ist1#anz", and is then used for that one
// query.
TEST_F(Druckwert, KeyInTheSymbol)
{
    TeilBericht tb;
    fillOneLine(tb, {{QStringLiteral("ist1"), QStringLiteral("10.05;10.2")}, {QStringLiteral("ist2"), QStringLiteral("10.05;10.2;")}});
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1#anz"), QString()), QStringLiteral("2"));
    // One more ";" is appended before splitting.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist2#anz"), QString()), QStringLiteral("3"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1#amws"), QString()), QStringLiteral("1"));
}

TEST_F(Druckwert, NestCellPrintsOneLinePerSample)
{
    TeilBericht tb;
    fillOneLine(tb, {{QStringLiteral("format"), QStringLiteral("#wert")}, {QStringLiteral("ist1"), kNest}});
    // Nest mode 2: the standard format, the x-bar value judged too.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1"), QString()),
              QStringLiteral("10.0000:9.9000:10.1000:10.0000\r[10.2000]:[10.3000]:10.1000:[10.2000]"));

    // A sample rated with a verdict word prints no value, whichever
    // language the word was written in and wherever it stands in the sample.
    for (const QString& word : {platform::ResourceModule::ResText(1636), QStringLiteral("odrz."), QStringLiteral("\u5408\u683c")}) {
        // The word alone, after a value, and in the middle of a text. The sample must still leave
        // its empty line between the two CRs, or 9.8 would move up into the place of the second
        // sample.
        for (const QString& sample : {word, QStringLiteral("10.1:") + word, QStringLiteral("Nest 2 ") + word + QStringLiteral(" 10.0")}) {
            SCOPED_TRACE(sample.toStdString());
            TeilBericht words;
            fillOneLine(words, {{QStringLiteral("ist1"), QStringLiteral("*1/3*10.2:10.0;") + sample + QStringLiteral(";9.8")}});
            EXPECT_EQ(words.GetSymValue(1, QStringLiteral("ist1"), QString()), QStringLiteral("[10.2]:10.0\r\r[9.8]"));
        }
    }
}

// Pins down which separators survive. The final ";" or CR matters because it opens one more, empty
// part that takes a line of its own on paper: "*1/2*10.2;" prints as "[10.2]" and an empty line.
TEST_F(Druckwert, EveryLineAndSampleOfACellPrintsWithItsEmptyParts)
{
    // A cell's lines (CR) and a nest's samples (";") each print, the empty
    // ones and an empty one after a final separator included; the values of
    // each (":") are judged with an analysis text as with none.
    struct Case {
        const char* name;
        const char* sym;
        const char* cell;
        // The analysis text passed to GetSymValue. With one, a single line is not split at its
        // colons: "10.05::9.8:" is judged as one text and prints whole. Without one, the line is
        // split and its empty values drop out, so "10.05::9.8" prints as "10.05:[9.8]". Samples of
        // a nest are split in both cases.
        const char* analyse;
        const char* expected;
    } cases[] = {
        {"lines", "ist1", "10.05:10.2\r9.8", "", "10.05:[10.2]\r[9.8]"},
        {"a final CR gives an empty line", "ist1", "10.05\r", "", "10.05\r"},
        {"an empty line between", "ist1", "10.05\r\r9.8", "", "10.05\r\r[9.8]"},
        {"a single line's colons part nothing", "ist1", "10.05::9.8:", "x", "10.05::9.8:"},
        {"empty values in a line without analysis", "ist1", "10.05::9.8\r10.0", "", "10.05:[9.8]\r10.0"},
        {"a nest without samples", "ist1", "*1/2*", "", ""},
        {"a nest without its second star", "ist1", "*1/2", "", "[*1/2]"},
        {"a final separator gives an empty sample", "ist1", "*1/2*10.2;", "", "[10.2]\r"},
        {"empty samples between", "ist1", "*1/3*10.0;;9.8", "", "10.0\r\r[9.8]"},
        {"empty values in a sample", "ist1", "*1/2*10.0::10.2;9.8", "x", "10.0::[10.2]\r[9.8]"},
        {"the standard format in nest mode 2", "ist1", "*2/2*10.05:10.2;;", "", "10.0500:[10.2000]\r\r"},
        {"another key counts each sample", "ist1#anz", "*1/2*10.0:10.1;9.8;", "", "2\r1\r1"},
        {"another key on each line", "ist1#amws", "10.0:10.2\r9.8\r10.0", "", "1\r1\r0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeilBericht tb;
        // The format is "#wert" throughout; a key within the symbol takes its place. With
        // "ist1#anz" the cell "*1/2*10.0:10.1;9.8;" gives 2, 1 and 1, since the empty last sample
        // still counts as one value.
        fillOneLine(tb, {{QStringLiteral("format"), QStringLiteral("#wert")}, {QStringLiteral("ist1"), QString::fromUtf8(c.cell)}});
        EXPECT_EQ(tb.GetSymValue(1, QString::fromUtf8(c.sym), QString::fromUtf8(c.analyse)), QString::fromUtf8(c.expected));
    }
}

// In "stp11" the first digit picks the measured column ("ist1") and the second the place within
// each sample. The result holds one entry per sample, each ended by a CR. StichprobeSpalte returns
// the values as stored; GetSymValue judges the same column and adds the brackets.
TEST_F(Druckwert, SampleColumns)
{
    TeilBericht tb;
    fillOneLine(tb, {{QStringLiteral("ist1"), kNest}, {QStringLiteral("ist2"), QStringLiteral("10.05;")}});
    EXPECT_EQ(tb.StichprobeSpalte(1, QStringLiteral("stp11")), QStringLiteral("9.9\r10.3\r"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("stp11"), QString()), QStringLiteral("9.9\r[10.3]\r"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("stp13"), QString()), QStringLiteral("10.0\r[10.2]\r"));
    EXPECT_EQ(tb.StichprobeSpalte(1, QStringLiteral("stp10")), QStringLiteral("10.0\r10.2\r"));  // x-bar values
    // "ist2" holds a plain list and no nest, so a sample column of it prints "Err". Under
    // TypVolvo1 the same query takes the values of the list in turn: the first is 10.05 and the
    // second is empty.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("stp21"), QString()), QStringLiteral("Err"));
    foundation::lib<foundation::HostModes>().TypVolvo1 = true;
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("stp21"), QString()), QStringLiteral("10.05"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("stp22"), QString()), QString());

    TeilBericht plainNest;
    fillOneLine(plainNest, {{QStringLiteral("ist1"), QStringLiteral("*1/2*10.0:9.9;10.2")}});
    // The second sample has just one value, so its entry stays empty but keeps its CR, and the
    // rows still line up with the samples.
    EXPECT_EQ(plainNest.StichprobeSpalte(1, QStringLiteral("stp12")), QStringLiteral("9.9\r\r"));
    // Place 0 stands for the x-bar value, which a mode 1 nest does not carry. The query throws
    // instead of returning the first value.
    EXPECT_THROW(plainNest.StichprobeSpalte(1, QStringLiteral("stp10")), vb::VbError);
}

TEST_F(Druckwert, SeveralSymbolsAndDocumentMarks)
{
    TeilBericht tb;
    fillOneLine(tb, {{QStringLiteral("pos"), QStringLiteral("3")}, {QStringLiteral("dteil"), QStringLiteral("ja")}});
    // In a cell each symbol's value is ended by "§°". Empty values keep their terminator as long
    // as one symbol has a value, so that positions stay readable; if all are empty, the whole cell
    // is empty.
    EXPECT_EQ(tb.GetVari(1, QStringLiteral("pos+merkbez")), QStringLiteral("3§°Bohrung§°"));
    EXPECT_EQ(tb.GetVari(1, QStringLiteral("eh+dteil+eh")), QStringLiteral("§°ja§°§°"));
    EXPECT_EQ(tb.GetVari(1, QStringLiteral("eh+ok")), QString());
    // "doku_X" follows the "dteil" item: "ja" prints the X, "nein" prints nothing.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("doku_X"), QString()), QStringLiteral("X"));
    tb.SetSymString(1, QStringLiteral("dteil"), QStringLiteral("nein"));
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("doku_X"), QString()), QString());
}

TEST_F(Druckwert, AColumnPrintsItsItemWithoutBlanksAtEitherEnd)
{
    // The item goes from the line into the cell's text: blanks at either
    // end go, inner ones stay, for every way a line keeps its text.
    struct Case {
        const char* name;
        const char* merkbez;
        const char* syms;
        const char* expected;
    } cases[] = {
        {"as typed", "Bohrung", "merkbez", "Bohrung§°"},
        {"blanks at both ends", "  Bohrung 7  ", "merkbez", "Bohrung 7§°"},
        {"blanks only", "   ", "merkbez", ""},
        {"tabs are no blanks", "\tBohrung ", "merkbez", "\tBohrung§°"},
        {"beyond Latin-1", " Ø 5 ⌀ ", "merkbez", "Ø 5 ⌀§°"},
        {"in a list, blanks first", "  Welle", "pos+merkbez+eh", "§°Welle§°§°"},
        {"in a list, blanks only", "  ", "merkbez+merkbez", ""},
        {"unknown symbol", "Bohrung", "unbekannt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeilBericht tb;
        // "pos" is emptied so that the list case starts with an empty value: "pos+merkbez+eh" must
        // then begin with a bare "§°".
        fillOneLine(tb, {{QStringLiteral("merkbez"), QString::fromUtf8(c.merkbez)}, {QStringLiteral("pos"), QString()}});
        const QString syms = QString::fromUtf8(c.syms);
        EXPECT_EQ(tb.GetVari(1, syms), QString::fromUtf8(c.expected));
        // The same text as the value asked for on its own.
        if (!syms.contains(u'+')) {
            const QString alone = tb.GetSymValue(1, syms, QString());
            EXPECT_EQ(tb.GetVari(1, syms), alone.isEmpty() ? QString() : alone + QStringLiteral("§°"));
        }
        EXPECT_EQ(tb.GetVari(2, syms), QString());  // no such line
    }
}

// The limits are 12.4 and 12.6, so 12.55 passes and 12.65 is bracketed. A comma counts as the
// decimal sign only if it is the sole separator: "1,234.5" and "12,5,5" stay as typed and are
// marked. A remark after the number keeps the text as typed too, yet the leading number is judged:
// "12.65 mm" is marked, "12.55°x" is not.
TEST_F(Druckwert, ADecimalCommaPrintsAndIsJudgedAsItsNumberAndOtherTextsAsTyped)
{
    // Nominal 12,5 with +0,1 / -0,1, as a text column keeps them: in every
    // locale the paper shows the numbers typed, and judges by them. A text
    // that is no number prints as typed and never passes the limits.
    struct Case {
        const char* name;
        const char* cell;
        int decimals;
        const char* printed;
    } cases[] = {
        {"out of tolerance", "12,65", 2, "[12.65]"},
        {"inside", "12,55", 2, "12.55"},
        {"several values", "12,45;12,65;12.5", 2, "12.45;[12.65];12.50"},
        {"without decimals set", "12,65;12,55", -1, "[12.65];12.55"},
        {"range", "12,45-12,65", 2, "12.45-[12.65]"},
        {"two commas are no number", "12,5,5", 2, "[12,5,5]"},
        {"a digit group is no number", "1,234.5", 2, "[1,234.5]"},
        {"no number at all", "abc", 2, "[abc]"},
        {"a remark after the value", "12.65 mm;12.55°x", 2, "[12.65 mm];12.55°x"},
        {"words keep their meaning", "i.O.;n.M.", 2, "i.O.;n.M."},
    };
    // German and English read comma and point in opposite ways, so a conversion that used the
    // default locale would fail in one of them. The default is process-wide and is set before the
    // report is filled.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + locale.name().toStdString());
            setDecimals(c.decimals);
            TeilBericht tb;
            fillOneLine(tb, {{QStringLiteral("sollwert"), QStringLiteral("12,5")},
                             {QStringLiteral("ot"), QStringLiteral("+0,1")},
                             {QStringLiteral("ut"), QStringLiteral("-0,1")},
                             {QStringLiteral("format"), QString()},
                             {QStringLiteral("ist1"), QString::fromUtf8(c.cell)}});
            EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1"), QString()), QString::fromUtf8(c.printed));
        }
        // The limits as typed, or with the line's decimals (the sign of a
        // positive number is not written then).
        TeilBericht tb;
        fillOneLine(tb, {{QStringLiteral("sollwert"), QStringLiteral("12,5")},
                         {QStringLiteral("ot"), QStringLiteral("+0,1")},
                         {QStringLiteral("ut"), QStringLiteral("-0,1")}});
        // With -1 the upper limit keeps its typed plus, with 2 it prints as 0.10. The plus is
        // removed for "tol", where the plus-minus sign stands in its place.
        for (const auto& [d, nominal, upper, lower] : {std::tuple{-1, "12.5", "+0.1", "-0.1"}, std::tuple{2, "12.50", "0.10", "-0.10"}}) {
            setDecimals(d);
            EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("sollwert"), QString()), QString::fromLatin1(nominal));
            EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ot"), QString()), QString::fromLatin1(upper));
            EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ut"), QString()), QString::fromLatin1(lower));
            EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("tol"), QString()), QStringLiteral("\u00b1") + QString::fromLatin1(upper).remove(u'+'));
        }
    }
}

TEST_F(Druckwert, ALimitCellPrintsAsTheLimitAloneWhateverItHolds)
{
    // A cell of limits prints each as the value asked on its own shows it:
    // held as typed where that is the printed form, else by the full rules
    // (blanks, a decimal comma, the line's decimals, the locale).
    struct Case {
        const char* name;
        const char* held;
        int decimals;
        const char* expected;  // the nominal's cell, in the C locale
    } cases[] = {
        {"plain", "10.5", -1, "10.5§°"},
        {"plain with the line's decimals", "10.5", 2, "10.50§°"},
        {"integer with the line's decimals", "10", 3, "10.000§°"},
        {"signed", "+0.1", -1, "+0.1§°"},
        {"blanks around", "  10.5 ", -1, "10.5§°"},
        {"blanks around with the line's decimals", " 10.5", 1, "10.5§°"},
        {"decimal comma", "12,5", -1, "12.5§°"},
        {"a text", "M8", 2, "M8§°"},
        {"two points", "1.5.5", -1, "1.5.5§°"},
        {"a point alone", ".", -1, ".§°"},
        {"empty", "", -1, ""},
        {"blanks only", "   ", 2, ""},
    };
    // The expected texts are compared in the C locale alone. In the other two, the check is that
    // GetVari and GetSymValue agree, so a shortcut for texts already in printed form can't drift
    // from the full rules.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + locale.name().toStdString());
            setDecimals(c.decimals);
            TeilBericht tb;
            const QString held = QString::fromUtf8(c.held);
            fillOneLine(tb, {{QStringLiteral("sollwert"), held}, {QStringLiteral("ot"), held}, {QStringLiteral("ut"), QStringLiteral("-0.1")}});
            const QString nominal = tb.GetSymValue(1, QStringLiteral("sollwert"), QString());
            const QString cell = nominal.isEmpty() ? QString() : nominal + QStringLiteral("§°");
            if (locale == QLocale::c())
                EXPECT_EQ(cell, QString::fromUtf8(c.expected));
            EXPECT_EQ(tb.GetVari(1, QStringLiteral("sollwert")), cell);
            // "ut" is -0.1 in every case, so this cell is never wholly empty, and both terminators
            // are expected even when "ot" is blank.
            EXPECT_EQ(tb.GetVari(1, QStringLiteral("ot+ut")),
                      tb.GetSymValue(1, QStringLiteral("ot"), QString()) + QStringLiteral("§°") + tb.GetSymValue(1, QStringLiteral("ut"), QString()) +
                          QStringLiteral("§°"));
        }
    }
}
