/*
 * Checks the conversion of a report between its line form (TYP=, KOPFDATA=, MERK= and so on) and
 * its XML twin. The first tests work on strings: convert feeds lines to a ReportXmlWriter, and
 * readBack parses the XML and turns the tree into lines again. The fixture tests go through the
 * engine: they load a sample with LoadMessWerte, export it with SaveXml, read it with xmllesen and
 * write lines with SendMessWerte. LoadMessWerte and xmllesen return -1 when the report was read,
 * and xmllesen returns 0 when it refused the file. Several tests of refused files save the open
 * report before and after the attempt and compare the bytes, so a report that was partly replaced
 * shows up.
 */
#include "ReportFileFixture.h"

#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

/// A converter with the export's root, fed with lines.
QString convert(const QStringList& lines)
{
    // The writer starts with an empty document, so the caller has to create the root before the
    // first xmlsave.
    ReportXmlWriter w;
    w.xmldom.appendChild(w.xmldom.createElement(QStringLiteral("HxZarp")));
    for (const QString& l : lines)
        w.xmlsave(l);
    // An indent of -1 makes the DOM add no line breaks or spaces between elements, so the tests
    // can compare or search the tree as one string.
    return w.xmldom.toString(-1);
}

// EXPECT_TRUE is needed here because the ASSERT macros work only in functions that return void.
// After a failed parse the failure is recorded and zeilen still runs on whatever root holds.
QStringList readBack(const QString& xml)
{
    ReportXml::XmlNode root;
    EXPECT_TRUE(ReportXml::parse(xml.toUtf8(), root));
    return ReportXml::zeilen(root, true);
}

// One line of each kind, in the order of a report file. A "^" ends each value, so "4711^Kunde^"
// holds two values and "Meier^^" ends with an empty one. The broken-file test builds its XML from
// these lines too.
const QStringList kMasterCopy = {
    "TYP=vda", "ID=7", "VERSION=2.2", "SEP=;", "ANL=0", "PROPS=Meier^Muster^", "SPERRE=",
    "KOPFSYM=l_b_nr^a_name^", "KOPFDATA=4711^Kunde^", QStringLiteral("BERICHT=Maße"), "TBSYM=pos^merkbez^",
    QStringLiteral("MERK=1^Länge^"), "HIST=2^01.02.24^10:00:00^Meier^^", "OLE=c:\\x.pdf", "END"};

}  // namespace

TEST(ReportXml, WorkedExampleGivesTheTreeAndReadsBack)
{
    const QString xml = convert(kMasterCopy);
    // Names and values are paired by position. KOPFSYM=l_b_nr^a_name^ with KOPFDATA=4711^Kunde^
    // gives l_b_nr 4711 and a_name Kunde, and TBSYM does the same for the values of each MERK
    // line. The empty SPERRE= still produces USER and DATUM, both empty, while the OLE= line
    // leaves no element.
    EXPECT_EQ(xml.trimmed(),
              QStringLiteral("<HxZarp><KOPF><TYP>vda</TYP><ID>7</ID><VERSION>2.2</VERSION><SEP>;</SEP><ANL>0</ANL>"
                             "<PROPS><ERSTELLTVON>Meier</ERSTELLTVON><BEMERKUNG>Muster</BEMERKUNG></PROPS>"
                             "<SPERRE><USER/><DATUM/></SPERRE></KOPF>"
                             "<ZARP_DATEN><KOPFDATA><l_b_nr>4711</l_b_nr><a_name>Kunde</a_name></KOPFDATA>"
                             "<BERICHTE><BERICHT><NAME>Maße</NAME><MERK><pos>1</pos><merkbez>Länge</merkbez></MERK>"
                             "</BERICHT></BERICHTE></ZARP_DATEN>"
                             "<HISTORIE><HIST><ART>2</ART><DATUM>01.02.24</DATUM><ZEIT>10:00:00</ZEIT><USER>Meier</USER>"
                             "<BEMERKUNG/></HIST></HISTORIE></HxZarp>"));
    // The lines come back in a different order from the one they went in: PROPS and the cover data
    // precede VERSION, and HIST precedes BERICHT. ID=, the empty SPERRE=, TBSYM= and OLE= do not
    // return, so this list cannot be compared with kMasterCopy itself.
    EXPECT_EQ(readBack(xml),
              (QStringList{"TYP=vda", "PROPS=Meier^Muster^", "KOPFSYM=l_b_nr^a_name^", "KOPFDATA=4711^Kunde^",
                           "VERSION=2.2", "SEP=;", "ANL=0", "HIST=2^01.02.24^10:00:00^Meier^^", QStringLiteral("BERICHT=Maße"),
                           QStringLiteral("MERK=1^Länge^"), "END"}));

    // Well-formed for an independent parser too.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A machine without xmllint fails the test instead of skipping the check unnoticed.
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    writeBytes(path, xml.toUtf8());
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), path});
    // Also false when the program could not be started or did not end in time. The exit code read
    // below means something only once the process has finished.
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(ReportXml, LockPropsAndBadLines)
{
    // A lock with only a date, properties with one "^", a symbol that is no
    // XML name: the bad line fails, the lines after it still convert.
    ReportXmlWriter w;
    w.xmldom.appendChild(w.xmldom.createElement(QStringLiteral("HxZarp")));
    EXPECT_THROW(w.xmlsave(QStringLiteral("ID=1")), std::exception);  // no KOPF yet
    // TYP= has to come first, since the ID= line above threw while there was no KOPF. The symbol
    // 1x is accepted here without complaint, because KOPFSYM= only supplies names for later.
    for (const char* l : {"TYP=vda", "PROPS=Meier^", "VERSION=", "SEP=;", "ANL=", "SPERRE=^01.02.24", "KOPFSYM=1x^ok^"})
        w.xmlsave(QString::fromUtf8(l));
    // Here the symbols become element names, and an XML name cannot start with a digit, so 1x
    // fails on this line and not on the KOPFSYM= line.
    EXPECT_THROW(w.xmlsave(QStringLiteral("KOPFDATA=a^b^")), std::exception);
    w.xmlsave(QStringLiteral("TBSYM=pos^"));
    w.xmlsave(QStringLiteral("BERICHT=A"));
    w.xmlsave(QStringLiteral("MERK=1^"));
    const QString xml = w.xmldom.toString(-1);
    // "Meier^" has one "^" instead of two, and then neither part is taken: ERSTELLTVON stays empty
    // although a name was given. With "Meier^Muster^" in the worked example both are filled.
    EXPECT_TRUE(xml.contains(QStringLiteral("<PROPS><ERSTELLTVON/><BEMERKUNG/></PROPS>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<SPERRE><USER/><DATUM>01.02.24</DATUM></SPERRE>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<NAME>A</NAME><MERK><pos>1</pos></MERK>"))) << xml.toStdString();

    // SPERRE back: only a date gives "^" and the date; no lock gives no line.
    QString gesperrt = convert({"TYP=vda", "VERSION=", "SEP=", "ANL=", "SPERRE=Meier^01.02.24"});
    // The lock is written with a user and then emptied in the XML text, so the reader meets an
    // empty USER beside a filled DATUM.
    gesperrt.replace(QStringLiteral("<USER>Meier</USER>"), QStringLiteral("<USER/>"));
    EXPECT_TRUE(readBack(gesperrt).contains(QStringLiteral("SPERRE=^01.02.24")));
}

// A cell may start with "*k/n*", where n is the number of cavities. ";" separates the samples and
// ":" the values within one. With k = 2 the first value of a sample is its xquer, with k = 3 there
// are only nest values: "*2/2*5.0:4.9:5.1" gives xquer 5.0, nest_1 4.9 and nest_2 5.1. A cell
// without the prefix holds one value per sample.
TEST(ReportXml, Ist1CellsTakeTheStructuredFormAndComeBack)
{
    struct Case {
        const char* cell;
        const char* tree;  // inner XML of the ist1 element
        const char* back;  // the cell read back
    };
    // The cell read back can differ from the one written. Missing cavities are filled up, so
    // "*3/3*1:2" returns as "*3/3*1:2:", while a wholly empty sample returns as nothing between
    // its separators. In "*2/2*5;6:7:8" the lone 5 becomes nest_1 without an xquer, and the cell
    // returns with "*3/2*" in front.
    const Case cases[] = {
        {"*2/2*5.0:4.9:5.1;5.2:5.1:5.3",
         "<stichprobe_1><xquer>5.0</xquer><nest_1>4.9</nest_1><nest_2>5.1</nest_2></stichprobe_1>"
         "<stichprobe_2><xquer>5.2</xquer><nest_1>5.1</nest_1><nest_2>5.3</nest_2></stichprobe_2>",
         "*2/2*5.0:4.9:5.1;5.2:5.1:5.3"},
        {"3;4;5", "<stichprobe_1>3</stichprobe_1><stichprobe_2>4</stichprobe_2><stichprobe_3>5</stichprobe_3>", "3;4;5"},
        {"3", "<stichprobe_1>3</stichprobe_1>", "3"},
        {"*3/3*1:2", "<stichprobe_1><nest_1>1</nest_1><nest_2>2</nest_2><nest_3/></stichprobe_1>", "*3/3*1:2:"},
        {"*3/2*;7:8", "<stichprobe_1><nest_1/><nest_2/></stichprobe_1><stichprobe_2><nest_1>7</nest_1><nest_2>8</nest_2></stichprobe_2>",
         "*3/2*;7:8"},
        {"*2/1*", "<stichprobe_1><xquer/><nest_1/></stichprobe_1>", "*2/1*"},
        {"*2/2*5;6:7:8", "<stichprobe_1><nest_1>5</nest_1><nest_2/></stichprobe_1>"
                         "<stichprobe_2><xquer>6</xquer><nest_1>7</nest_1><nest_2>8</nest_2></stichprobe_2>",
         "*3/2*5:;6:7:8"},
        // No cavity count: the cell is kept as text rather than dropped.
        {"*3/0*1:2;3", "*3/0*1:2;3", "*3/0*1:2;3"},
    };
    // Seven filler symbols put ist1 in the eighth column, the place where the cell is split into
    // samples. The MERK= line below matches them with seven empty values.
    const QString syms = QStringLiteral("a^b^c^d^e^f^g^ist1^");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString cell = QString::fromUtf8(c.cell);
        const QString xml = convert({"TYP=vda", "VERSION=", "SEP=", "ANL=", "SPERRE=", "KOPFSYM=", "KOPFDATA=", "BERICHT=A",
                                     QStringLiteral("TBSYM=") + syms, QStringLiteral("MERK=^^^^^^^") + cell + u'^'});
        EXPECT_TRUE(xml.contains(QStringLiteral("<ist1>") + QString::fromUtf8(c.tree) + QStringLiteral("</ist1>")))
            << xml.toStdString();
        // MERK= is the tenth line written but the sixth read back, since some header lines do not
        // return. A change in which header lines the reader emits moves this index. value() gives
        // an empty string for a short list, so that shows as a failed comparison and not as a
        // crash.
        EXPECT_EQ(readBack(xml).value(5), QStringLiteral("MERK=^^^^^^^") + QString::fromUtf8(c.back) + u'^');
    }
    // Elsewhere than in the eighth column the cell is plain text.
    const QString xml = convert({"TYP=vda", "KOPFSYM=", "KOPFDATA=", "BERICHT=A", "TBSYM=a^ist1^", "MERK=1^*2/1*5:5^"});
    EXPECT_TRUE(xml.contains(QStringLiteral("<ist1>*2/1*5:5</ist1>"))) << xml.toStdString();
}

TEST(ReportXml, FileKindComesFromTheExtension)
{
    struct Case {
        const char* path;
        BerichtDateiArt art;
    };
    // Only the last extension counts, and its case does not matter: a.bfr.xml is XML, a.xml.txt is
    // no report file. Dots in a folder name, as in x.bfr.d, have no influence.
    const Case cases[] = {
        {"c:/r/a.BFR", BerichtDateiArt::Bfr},   {"c:/r/a.bfr.xml", BerichtDateiArt::Xml},
        {"/data/x.bfr.d/b.XML", BerichtDateiArt::Xml}, {"c:/r/a.qdx", BerichtDateiArt::Qdx},
        {"c:/r/a.xml.txt", BerichtDateiArt::Keine}, {"", BerichtDateiArt::Keine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DateiArtVonPfad(QString::fromUtf8(c.path)), c.art);
    }
}

namespace {

using ReportXmlFileTest = ReportFileFixture;

/// The lines of a report file the XML twin carries: all but ID= and OLE=.
QByteArray withoutIdAndAttachments(const QByteArray& bfr)
{
    // Splitting at the line feed leaves the carriage return on each line. A file ending in a line
    // feed yields one more, empty piece, so "ID=1\r\nEND\r\n" becomes "END\r\n\n". That does no
    // harm as long as both sides of a comparison pass through here.
    QByteArray out;
    for (const QByteArray& l : bfr.split('\n'))
        if (!l.startsWith("ID=") && !l.startsWith("OLE="))
            out += l + '\n';
    return out;
}

}  // namespace

TEST_F(ReportXmlFileTest, SamplesSurviveTheXmlRoundTrip)
{
    // Under the desktop's host list, in whose order the samples hold their lines.
    engine.SetMerkSym(ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
    for (const char* name : {"vda25_erstmuster.bfr", "vda25_deckblatt.bfr"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        const QByteArray original = readAll(example(file));
        ASSERT_EQ(engine.LoadMessWerte(example(file)), -1);
        const QString xml = tmp(QStringLiteral("a.xml"));
        ASSERT_TRUE(engine.SaveXml(xml));
        ReportXml::XmlNode root;
        ASSERT_TRUE(ReportXml::parse(readAll(xml), root));
        EXPECT_EQ(root.name, QStringLiteral("HxZarp"));
        EXPECT_FALSE(readAll(xml).startsWith("<?xml"));

        // The loaded report and its attachment entries are dropped first, so that what is written
        // below comes from the XML and not from the first load.
        typ.releaseBericht();
        control.clearAttachmentMenu();
        ASSERT_EQ(engine.xmllesen(xml), -1);
        const QString out = tmp(QStringLiteral("out.bfr"));
        ASSERT_TRUE(engine.SendMessWerte(out));
        // The comparison is with the sample file itself, not with a second save, so a value lost
        // already while loading is noticed too.
        EXPECT_EQ(withoutIdAndAttachments(readAll(out)), withoutIdAndAttachments(original));
        typ.releaseBericht();
    }
}

TEST_F(ReportXmlFileTest, FailedExportKeepsTheOldFile)
{
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    const QString target = tmp(QStringLiteral("export.xml"));
    writeBytes(target, "<old/>");
    // Putting the XML in place fails (an empty file would pass): nothing
    // may have emptied the old file before.
    platform::AtomicFile::setRenameFunctionForTesting([](const char* from, const char* to) {
        // The source is the finished temporary file. A rename of an empty one goes through, so an
        // export that emptied the target as a first step would lose the old content and fail the
        // last check.
        if (QFileInfo(QString::fromLocal8Bit(from)).size() > 0) {
            // The real rename reports its reason through errno, so the replacement has to set it
            // as well.
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot write the file"));
        EXPECT_FALSE(engine.SaveXml(target));
    }
    // The replacement is shared by the whole process and would make exports in later tests fail.
    // The checks above are EXPECT, so this line is reached even when they do not hold.
    platform::AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_EQ(readAll(target), QByteArray("<old/>"));
}

TEST_F(ReportXmlFileTest, BrokenXmlLeavesTheOpenReportAlone)
{
    const QString good = convert(kMasterCopy);
    QString withoutVersion = good;
    withoutVersion.remove(QStringLiteral("<VERSION>2.2</VERSION>"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Every case ends in the same message, whatever the cause. The first one cuts into the closing
    // tag of the root; the two with a DOCTYPE are refused although their markup is well-formed.
    const Case cases[] = {
        {"not well-formed", good.left(good.size() - 5).toUtf8()},
        {"entity declarations", "<?xml version=\"1.0\"?><!DOCTYPE HxZarp [<!ENTITY a \"aaaa\">]><HxZarp><KOPF><TYP>&a;</TYP></KOPF></HxZarp>"},
        {"external entity", "<!DOCTYPE HxZarp SYSTEM \"file:///etc/passwd\"><HxZarp/>"},
        {"no VERSION", withoutVersion.toUtf8()},
        {"no KOPF", "<HxZarp/>"},
        {"empty file", ""},
    };
    const QString bfr = example(QStringLiteral("vda25_erstmuster.bfr"));
    ASSERT_EQ(engine.LoadMessWerte(bfr), -1);
    // The saved bytes stand for the state of the open report. Each failed read below is followed
    // by another save, which has to give the same bytes.
    const QString vorher = tmp(QStringLiteral("vorher.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(vorher));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp(QStringLiteral("bad.xml"));
        writeBytes(path, c.bytes);
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QStringLiteral("File contains wrong XML-format or IE 5.0 has not been installed."));
            EXPECT_EQ(engine.xmllesen(path), 0);
        }
        const QString nachher = tmp(QStringLiteral("nachher.bfr"));
        ASSERT_TRUE(engine.SendMessWerte(nachher));
        EXPECT_EQ(readAll(nachher), readAll(vorher));
    }
    // A file without a type reads nothing and says nothing.
    const QString emptyFile = tmp(QStringLiteral("leer.xml"));
    writeBytes(emptyFile, "<HxZarp><KOPF><TYP/></KOPF></HxZarp>");
    EXPECT_EQ(engine.xmllesen(emptyFile), 0);
}

namespace {

/// A report XML document whose root holds elements nested depth levels deep
/// in all (the root counting as one).
QByteArray nested(int depth)
{
    QByteArray xml = "<HxZarp>";
    // Starts at 1 because the root is the first level: a depth of 3 gives two nested a elements
    // inside HxZarp. The closing loop must run equally often.
    for (int i = 1; i < depth; ++i)
        xml += "<a>";
    xml += "x";
    for (int i = 1; i < depth; ++i)
        xml += "</a>";
    return xml + "</HxZarp>";
}

}  // namespace

TEST(ReportXml, DeepTreeIsReadAndFreedWithoutRecursion)
{
    // Deep enough that one function call per level could exhaust the stack, both when collecting
    // the text and when destroying the nodes.
    constexpr int kDepth = 100000;
    {
        ReportXml::XmlNode root;
        ReportXml::XmlNode* n = &root;
        for (int i = 0; i < kDepth; ++i) {
            n->ownText = QStringLiteral("a");
            // n moves on to the child just added. Each list receives a single child, so no later
            // insertion moves a node that n or its descendants depend on.
            n = &n->children.emplace_back();
        }
        n->ownText = QStringLiteral("b");
        EXPECT_EQ(root.text(), QString(kDepth, u'a') + u'b');
    }  // freed here
    ReportXml::XmlNode root;
    // The own text of r is 1 and 6, joined across its children. Then follow a with 2 and 4, b with
    // 3 and c with 5, which makes 16, 24, 3, 5.
    ASSERT_TRUE(ReportXml::parse("<r>1<a>2<b>3</b>4</a><c>5</c>6</r>", root));
    // Each element's own text first, then its children's, in document order.
    EXPECT_EQ(root.text(), QStringLiteral("162435"));
}

TEST(ReportXml, NestingDepthIsLimited)
{
    struct Case {
        int depth;
        bool read;
    };
    // The limit is inclusive: kMaxDepth levels are still read, one more is not.
    const Case cases[] = {{ReportXml::kMaxDepth, true}, {ReportXml::kMaxDepth + 1, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ReportXml::XmlNode root;
        // Set anew in each pass, so a true from the previous case cannot count. The flag tells a
        // tree that is too deep from one that is malformed, since parse returns false for both.
        bool tooDeep = false;
        EXPECT_EQ(ReportXml::parse(nested(c.depth), root, &tooDeep), c.read);
        EXPECT_EQ(tooDeep, !c.read);
    }
}

TEST_F(ReportXmlFileTest, DeeplyNestedXmlIsRefusedWithItsMessage)
{
    const QString bfr = example(QStringLiteral("vda25_erstmuster.bfr"));
    ASSERT_EQ(engine.LoadMessWerte(bfr), -1);
    const QString vorher = tmp(QStringLiteral("vorher.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(vorher));
    const QString path = tmp(QStringLiteral("deep.xml"));
    writeBytes(path, nested(100000));
    {
        TestPrompter prompter;
        // The limit stands in the expected text as a plain number, so a change of the limit in the
        // message needs a change here.
        prompter.answerMessage(Answer::Ok, QStringLiteral("nested deeper than 256 levels"));
        EXPECT_EQ(engine.xmllesen(path), 0);
        // A return of 0 alone would not show that the user was told anything, as a file without a
        // type gives 0 silently.
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QString nachher = tmp(QStringLiteral("nachher.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(nachher));
    EXPECT_EQ(readAll(nachher), readAll(vorher));

    // A normal export still reads.
    const QString xml = tmp(QStringLiteral("a.xml"));
    // The export works on the report that stayed open after the refusal, so this also shows that
    // it is still usable.
    ASSERT_TRUE(engine.SaveXml(xml));
    EXPECT_EQ(engine.xmllesen(xml), -1);
}

TEST_F(ReportXmlFileTest, WhatIsNoReportXmlFileIsRefusedBeforeItIsRead)
{
    const QString bfr = example(QStringLiteral("vda25_erstmuster.bfr"));
    ASSERT_EQ(engine.LoadMessWerte(bfr), -1);
    const QString vorher = tmp(QStringLiteral("vorher.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(vorher));

    const QString pipe = tmp(QStringLiteral("pipe.xml"));
    // Opening a pipe for reading normally waits for a writer, and there is none here. The kind of
    // file has to be checked before such an open, or the test hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = tmp(QStringLiteral("zero.xml"));
    // The name is that of an ordinary XML file, but the link leads to a device whose data has no
    // end. The check has to look at the target of the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = tmp(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Refused by its size alone: the file holds no byte.
    const QString large = tmp(QStringLiteral("large.xml"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit. Resizing sets the length without any content being written.
        ASSERT_TRUE(f.resize(ReportXml::kMaxBytes + 1));
    }
    // 100,000 attributes in a megabyte.
    QByteArray many = "<HxZarp><KOPF";
    // The names a0, a1 and so on must differ, because a repeated attribute is not well-formed and
    // the file would be refused for that reason instead.
    for (int i = 0; i < 100000; ++i)
        many += " a" + QByteArray::number(i) + "=\"\"";
    many += "><TYP>vda25</TYP></KOPF></HxZarp>";
    const QString attributes = tmp(QStringLiteral("attributes.xml"));
    writeBytes(attributes, many);
    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    // The messages tell the causes apart: a folder has its own text, while the pipe and the device
    // share one. The text for size also contains the path.
    const Case cases[] = {
        {"a pipe", pipe, QStringLiteral("Cannot load the file = Not a regular file")},
        {"a link to a device", zero, QStringLiteral("Cannot load the file = Not a regular file")},
        {"a folder", folder, QStringLiteral("Cannot load the file = Is a directory")},
        {"missing", tmp(QStringLiteral("none.xml")), QStringLiteral("Cannot load the file = File not found")},
        {"too large", large, QStringLiteral("The report XML file %1 is larger than 32 MB and is not read.").arg(large)},
        {"too many attributes", attributes,
         QStringLiteral("The report XML file holds an element with more than 64 attributes and is not read.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, c.message);
            EXPECT_EQ(engine.xmllesen(c.path), 0);
            EXPECT_TRUE(prompter.allAnswered());
        }
        const QString nachher = tmp(QStringLiteral("nachher.bfr"));
        ASSERT_TRUE(engine.SendMessWerte(nachher));
        EXPECT_EQ(readAll(nachher), readAll(vorher));
    }
}

TEST_F(ReportXmlFileTest, AReportTheTypeCannotHoldIsAWrongXmlFile)
{
    struct Case {
        const char* name;
        QStringList lines;
    };
    // Both cases build on this complete header and are well-formed XML, so the refusal comes from
    // what the report can hold and not from parsing.
    const QStringList head{"TYP=VDA25", "VERSION=2.2", "SEP=;", "ANL=0", "PROPS=^^", "SPERRE=", "KOPFSYM=l_b_nr^", "KOPFDATA=1^"};
    QStringList lines = head + QStringList{QStringLiteral("BERICHT=Ergebnisse"), QStringLiteral("TBSYM=pos^merkbez^")};
    for (int i = 1; i <= 32501; ++i)
        lines << QStringLiteral("MERK=%1^x^").arg(i);
    const Case cases[] = {
        {"a fifth part report in a type of four",
         head + QStringList{"BERICHT=1", "TBSYM=pos^", "MERK=1^", "BERICHT=2", "TBSYM=pos^", "MERK=1^", "BERICHT=3", "TBSYM=pos^", "MERK=1^",
                            "BERICHT=4", "TBSYM=pos^", "MERK=1^", "BERICHT=5", "TBSYM=pos^", "MERK=1^", "END"}},
        {"more characteristic lines than a part report holds", lines + QStringList{"END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample is loaded afresh for each case, so the second does not depend on what the
        // first refused read left behind. Unlike the tests above, this one does not compare the
        // open report afterwards.
        ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
        const QString path = tmp(QStringLiteral("refused.xml"));
        writeBytes(path, convert(c.lines).toUtf8());
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("File contains wrong XML-format"));
        EXPECT_EQ(engine.xmllesen(path), 0);
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_F(ReportXmlFileTest, OpenBerichtFileChoosesByExtension)
{
    // Makes the control's clear step really release the report, so that the next file is opened
    // without the old one in place.
    control.onClear = [this] { typ.releaseBericht(); };
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    // Both file names carry both extensions, so the right reader is chosen only if the last one
    // decides.
    const QString xml = tmp(QStringLiteral("a.BFR.xml"));
    ASSERT_TRUE(engine.SaveXml(xml));
    const QString bfr = tmp(QStringLiteral("b.xml.BFR"));
    writeBytes(bfr, readAll(example(QStringLiteral("vda25_erstmuster.bfr"))));

    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Do you want to close the current document?"));
        engine.OpenBerichtFile(xml);
    }
    EXPECT_EQ(control.pruefungen, 1);
    ASSERT_NE(typ.bericht(), nullptr);
    EXPECT_EQ(typ.bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-2026-0815"));

    engine.OpenBerichtFile(bfr);
    EXPECT_EQ(control.pruefungen, 2);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("setChangeMode(true)")));
    EXPECT_FALSE(engine.opening().m_bImportModus);
    EXPECT_TRUE(mask.visible);

    // A broken XML file and a report file without a type: messages, and a
    // new empty report of the previous type after the failed read.
    const QString kaputt = tmp(QStringLiteral("k.xml"));
    writeBytes(kaputt, "<HxZarp><KOPF>");
    const QString withoutType = tmp(QStringLiteral("o.bfr"));
    writeBytes(withoutType, "ID=1\r\nEND\r\n");
    {
        TestPrompter prompter;
        // One list of answers serves the three calls below. The broken XML takes the question and
        // the first message, the file without a type the second, and a.xml.txt the third. That
        // last file is not created, so its extension alone leads to the message.
        prompter.answerMessage(Answer::Yes, QStringLiteral("Do you want to close the current document?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("File contains wrong XML-format"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("File includes wrong BFR-format."));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Wrong file format selected."));
        engine.OpenBerichtFile(kaputt);
        engine.OpenBerichtFile(withoutType);
        engine.OpenBerichtFile(tmp(QStringLiteral("a.xml.txt")));
    }
    // Three failed openings, but a new empty report was asked for just once.
    EXPECT_EQ(control.newZarps, 1);
    EXPECT_EQ(typ.berichtstyp(), QStringLiteral("VDA25"));

    engine.OpenBerichtFile(QStringLiteral("c:\\r\\a.qdx"));
    // A .qdx file is handed on as a command, once under its own name and once with ".extension"
    // put before the suffix. The count is an ASSERT because at() must not go past the end of the
    // list.
    ASSERT_EQ(control.commands.size(), 2);
    EXPECT_EQ(control.commands.at(0), qMakePair(709, QStringLiteral("c:\\r\\a.qdx")));
    EXPECT_EQ(control.commands.at(1), qMakePair(709, QStringLiteral("c:\\r\\a.extension.qdx")));
}
