// The export writers of the transfer-file control on their own: XML, text
// lines and workbooks written from the transfer lines, through a temporary
// file put in place under the path as given.
#include "maskctl/transfer/RivoExport.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using zarp::mask::transfer::RivoExport;
using zarp::platform::AtomicFile;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

// Puts transfer lines into a list shared with the writer, exports them and compares the bytes on
// disk. The shared list is also the sign of success: a written export empties it, a failed one
// leaves it as it was, so the same lines can be exported again. Messages are scripted in the order
// they must appear. Some results are also read by outside tools, xmllint for XML and openpyxl for
// workbooks. A file that cannot be opened reads as "<missing>", which keeps it distinct from an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this helper, not the
// calling test. The file is closed, and so flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// Runs a tool; its exit code, or -1 when it cannot start.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Also false when the program did not start, so a missing tool and one that runs longer than
    // 30 seconds both give -1.
    if (!p.waitForFinished(30000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    // A crash has no meaningful exit code and is reported as -1 as well.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Stands in for rename() and fails as it does, with -1 and errno set, so a write gets as far as
// the last step and stops there.
int failingRename(const char*, const char*)
{
    errno = EIO;
    return -1;
}

// Makes renames fail for the length of a scope. The replaced function is a static setting, so the
// destructor puts it back even when an assertion leaves the test early; otherwise later writes
// would fail too.
struct RenameFails {
    RenameFails() { AtomicFile::setRenameFunctionForTesting(&failingRename); }
    ~RenameFails() { AtomicFile::setRenameFunctionForTesting(nullptr); }
};

// The writer is built on lines and prompter, so both are declared before it. Assigning to lines in
// a test is what hands the writer its input.
class RivoExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList lines;
    TestPrompter prompter;
    RivoExport writer{lines, prompter};
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(RivoExportTest, XmlEscapesOnlyAmpersandsThatBeginNoReference)
{
    // An ampersand stays where a reference follows it, named, decimal or hexadecimal. "&1;" is
    // none, since a name cannot begin with a digit, so it becomes "&amp;1;". The characters 11 and
    // 12 together give one blank, not two.
    const struct {
        const char* name;
        const char* target;
        const char* text;
        const char* written;
    } cases[] = {
        {"an escaped ampersand stays single", "a.xml", "<a>x &amp; y</a>", "<a>x &amp; y</a>"},
        {"a bare ampersand is escaped", "b.xml", "<a>x & y</a>", "<a>x &amp; y</a>"},
        {"character references stay", "c.xml", "<a>&#38;&#x26;&lt;</a>", "<a>&#38;&#x26;&lt;</a>"},
        {"an ampersand before a non-name is escaped", "d.xml", "<a>&1;</a>", "<a>&amp;1;</a>"},
        {"the pair 11 12 becomes a blank", "e.xml", "<a>x\x0B\x0Cy</a>", "<a>x y</a>"},
        {"a qdx target keeps its text", "f.qdx", "<a>&amp;</a>", "<a>&amp;</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the texts holds a |, so each case is a single line.
        lines = QString::fromUtf8(c.text).split(u'|');
        ASSERT_TRUE(writer.writeXmlFile(path(QString::fromUtf8(c.target))));
        EXPECT_EQ(readAll(path(QString::fromUtf8(c.target))), QByteArray(c.written));
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST_F(RivoExportTest, XmlExportHoldingAnEscapedAmpersandPassesXmllint)
{
    lines = QStringList{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<r><t>A &amp; B</t>"),
                        QStringLiteral("<t>C & D</t></r>")};
    const QString target = path(QStringLiteral("export.xml"));
    writer.exportToPath(target);
    // The lines are joined without line breaks, and only the bare ampersand of the second item has
    // changed.
    EXPECT_EQ(readAll(target), QByteArray("<?xml version=\"1.0\"?><r><t>A &amp; B</t><t>C &amp; D</t></r>"));
    QByteArray out;
    EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), target}, &out), 0) << out.constData();
}

TEST_F(RivoExportTest, XmlIsWrittenInTheEncodingItsDeclarationNames)
{
    lines = QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e4</a>")};
    ASSERT_TRUE(writer.writeXmlFile(path(QStringLiteral("l1.xml"))));
    // The a umlaut is the single byte E4 here; in UTF-8 it would be two bytes.
    EXPECT_EQ(readAll(path(QStringLiteral("l1.xml"))), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe4</a>"));
}

TEST_F(RivoExportTest, XmlThatItsEncodingCannotHoldIsNotWritten)
{
    // ISO-8859-1 has no euro sign, so the second text cannot be written although its encoding is
    // known.
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><a/>", "The character encoding \"x-none\" is unknown."},
        {"a character the encoding lacks", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u20ac</a>",
         "The text cannot be written in the character encoding \"ISO-8859-1\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.answerMessage(Prompter::Ok, QString::fromUtf8(c.message));
        lines = QStringList{QString::fromUtf8(c.text)};
        EXPECT_FALSE(writer.writeXmlFile(path(QStringLiteral("enc.xml"))));
        EXPECT_EQ(lines.size(), 1);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("enc.xml"))));
    }
}

TEST_F(RivoExportTest, QdxTargetIsWrittenExactlyWhereGiven)
{
    // The folder name ends in .qdx as well, so a changed extension anywhere in the path would show
    // up as a different file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.qdx")));
    const QString target = path(QStringLiteral("a.qdx/out.qdx"));
    // A separate copy is passed so that the comparison after the call shows the caller's string
    // unchanged.
    QString callers = target;
    lines = QStringList{QStringLiteral("<k>1</k>")};
    writer.exportToPath(callers);
    EXPECT_EQ(callers, target);
    EXPECT_EQ(readAll(target), QByteArray("<k>1</k>"));
    // Hidden entries are included, so a temporary file left beside the target would be found.
    EXPECT_EQ(QDir(path(QStringLiteral("a.qdx"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.qdx")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.xml"))));
}

TEST_F(RivoExportTest, QdxTargetThatExistsIsReplaced)
{
    const QString target = path(QStringLiteral("old.qdx"));
    writeFile(target, "old");
    lines = QStringList{QStringLiteral("<k>2</k>")};
    EXPECT_TRUE(writer.writeXmlFile(target));
    EXPECT_EQ(readAll(target), QByteArray("<k>2</k>"));
}

TEST_F(RivoExportTest, FailedXmlWriteKeepsTheLinesAndTheOldFile)
{
    const QString target = path(QStringLiteral("keep.xml"));
    writeFile(target, "<old/>");
    {
        SCOPED_TRACE("not well-formed");
        // The parser's two messages come first, then the general one that exportToPath() adds. The
        // line is 1 although the fault lies in the second item, because the items are joined
        // without breaks.
        prompter.answerMessage(Prompter::Ok, QStringLiteral("ParseError Line = 1"))
            .answerMessage(Prompter::Ok, QStringLiteral("ParseError Reason = "))
            .answerMessage(Prompter::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
        lines = QStringList{QStringLiteral("<a>"), QStringLiteral("<b></a>")};
        writer.exportToPath(target);
        EXPECT_EQ(lines.size(), 2);
    }
    {
        SCOPED_TRACE("a document type declaration is refused");
        // Called directly, writeXmlFile() shows the two parser messages without the general one.
        // The declaration itself ends the write, so the content behind the entity does not matter.
        prompter.answerMessage(Prompter::Ok, QStringLiteral("ParseError Line"))
            .answerMessage(Prompter::Ok, QStringLiteral("ParseError Reason = A document type declaration is not allowed."));
        lines = QStringList{QStringLiteral("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>")};
        EXPECT_FALSE(writer.writeXmlFile(target));
        EXPECT_EQ(lines.size(), 1);
    }
    {
        SCOPED_TRACE("the file cannot be put in place");
        // This text is well-formed, so the failure comes from the rename. The first answer accepts
        // its message whatever the text says.
        prompter.answerMessage(Prompter::Ok).answerMessage(Prompter::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
        RenameFails fails;
        lines = QStringList{QStringLiteral("<new/>")};
        writer.exportToPath(target);
        EXPECT_EQ(lines, QStringList{QStringLiteral("<new/>")});
    }
    // One check after all three failures: none of them has touched the old file. The lines of the
    // last one are still there, so the call below can write them once renaming works again.
    EXPECT_EQ(readAll(target), QByteArray("<old/>"));
    EXPECT_TRUE(lines.size() == 1);
    EXPECT_TRUE(writer.writeXmlFile(target));
    EXPECT_EQ(readAll(target), QByteArray("<new/>"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(RivoExportTest, TargetsChosenByTheirExtensionInAnyCaseAndOthersSaidUnwritten)
{
    // The extension picks the writer without regard to case. An extension it does not know creates
    // no file, shows a message and keeps the lines.
    const struct {
        const char* name;
        const char* target;
        const char* line;
        bool written;
    } cases[] = {
        {"dfq lines", "k.dfq", "K0100 1", true},
        {"xml in capitals", "k.XML", "<a/>", true},
        {"dfq in capitals", "k.DFQ", "K0100 1", true},
        {"another extension: nothing written, and said", "k.txt", "K0100 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines = QStringList{QString::fromLatin1(c.line)};
        if (!c.written)
            prompter.answerMessage(Prompter::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
        writer.exportToPath(path(QString::fromUtf8(c.target)));
        // For the written cases nothing was scripted; for k.txt this proves the message did
        // appear.
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(QFile::exists(path(QString::fromUtf8(c.target))), c.written);
        EXPECT_EQ(lines.isEmpty(), c.written);
    }
}

TEST_F(RivoExportTest, LineFileIsAnsiWithCrLfAndReplacesOnlyWhenWritten)
{
    const QString target = path(QStringLiteral("k.hxp"));
    writeFile(target, "old");
    lines = QStringList{QStringLiteral("K0001 \u00c4"), QStringLiteral("1^2^")};
    {
        // Two messages: first the one for the failed rename, with its text left open, then the one
        // for the line file.
        prompter.answerMessage(Prompter::Ok).answerMessage(Prompter::Ok, QStringLiteral("Fehler beim Schreiben in die HXP-Datei"));
        RenameFails fails;
        writer.exportPicked(target);
    }
    EXPECT_EQ(readAll(target), QByteArray("old"));
    // An ASSERT, since the second export depends on both lines having survived the first.
    ASSERT_EQ(lines.size(), 2);
    // exportPicked() confirms a success with a message, so it needs an answer here, unlike the
    // successful exportToPath() calls above.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Datei exportiert"));
    writer.exportPicked(target);
    // The A umlaut is the single byte C4, no BOM is written, and every line ends in CR LF.
    EXPECT_EQ(readAll(target), QByteArray("K0001 \xc4\r\n1^2^\r\n"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(RivoExportTest, EmptyLinesGiveAnEmptyLineFileAndAParseError)
{
    // No lines are a valid line file of zero bytes, but not valid XML, which needs a root element;
    // that export fails and leaves no file.
    EXPECT_TRUE(writer.writeLineFile(path(QStringLiteral("e.dfq"))));
    EXPECT_EQ(readAll(path(QStringLiteral("e.dfq"))), QByteArray());
    prompter.answerMessage(Prompter::Ok, QStringLiteral("ParseError Line")).answerMessage(Prompter::Ok, QStringLiteral("ParseError Reason"));
    EXPECT_FALSE(writer.writeXmlFile(path(QStringLiteral("e.xml"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("e.xml"))));
}

TEST_F(RivoExportTest, NoTargetPickedSaysSo)
{
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Keine Datei ausgewählt"));
    lines = QStringList{QStringLiteral("a^")};
    // An empty path means that nothing was picked: a message is shown and the lines are kept.
    writer.exportPicked(QString());
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(RivoExportTest, WorkbookKeepsEveryItemAsText)
{
    // An item counts only when a ^ closes it: the first line gives 007, 12 and x but not rest, the
    // second gives an empty row. The third starts with an empty item, so =A1 lands in column B, as
    // text and not as a formula.
    lines = QStringList{QStringLiteral("007^12^x^rest"), QStringLiteral("no separator"), QStringLiteral("^=A1^")};
    {
        prompter.answerMessage(Prompter::Ok, QStringLiteral("Datei exportiert"));
        writer.exportPicked(path(QStringLiteral("t.xls")));
    }
    EXPECT_TRUE(lines.isEmpty());
    // The target was given as t.xls, but the workbook is written as t.xlsx.
    const QString written = path(QStringLiteral("t.xlsx"));
    ASSERT_TRUE(QFile::exists(written));
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows(min_row=1, max_row=3, max_col=4):\n"
        "    print('|'.join(repr(c.value) for c in row))\n"
        "print(ws['A1'].number_format)\n");
    QByteArray out;
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, written}, &out), 0) << out.constData();
    // The quotes show that 007 and 12 came back as strings, None marks an empty cell, and @ is
    // Excel's number format for text.
    EXPECT_EQ(out, QByteArray("'007'|'12'|'x'|None\nNone|None|None|None\nNone|'=A1'|None|None\n@\n"));
}

TEST_F(RivoExportTest, FailedWorkbookWriteKeepsTheLines)
{
    prompter.answerMessage(Prompter::Ok).answerMessage(Prompter::Ok, QStringLiteral("Fehler beim Schreiben in die Exceldatei"));
    lines = QStringList{QStringLiteral("1^")};
    // The folder "missing" does not exist, so the workbook cannot be created. The two messages
    // follow the same pattern as for the other writers.
    writer.exportPicked(path(QStringLiteral("missing/t.xls")));
    EXPECT_EQ(lines.size(), 1);
}
