// The exchange files of the transfer-file control: the bytes a save writes,
// reading them (and ANSI files) back line by line, the extension and
// already-transferred checks, the space figure, the name proposal and the
// replacing of an existing target.
#include "maskctl/transfer/RivoAustausch.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using zarp::mask::transfer::RivoAustausch;
using zarp::platform::Prompter;
using zarp::platform::PrompterScope;
using zarp::platform::TextFile;
using zarp::platform::ResourceModule::ResText;
using zarp::testing::TestPrompter;

namespace {

// Gives each test a store whose callbacks append to lists, so a test can compare what was sent,
// and in which order, with what lies on disk. Saves and reads work on real files below the
// fixture's folder. Where a message is expected, a TestPrompter is put in place and given the
// answer beforehand, together with the text the message must show.
class RivoAustauschTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The first callback collects the lines a read sends, the third the number that these
        // tests expect to be 1 after each successful save or read. The three empty ones are events
        // the tests do not watch.
        store.setEvents({[this](const QString& s) { sent << s; }, [this](const QString& s) { names << s; },
                         [this](int16_t n) { kommands << n; }, {}, {}, {}});
    }

    RivoAustausch store{zarp::platform::Prompter::installed()};
    QStringList sent;
    QStringList names;
    QList<int16_t> kommands;
};

// Builds the expected message from the resource text itself, so a test names just the id and the
// inserted value.
QString textWith(int id, const QString& s) { return ResText(id).replace(QLatin1String("%s"), s); }

}  // namespace

TEST_F(RivoAustauschTest, SaveWritesUtf16LinesWithBomAndCrLfExactly)
{
    // Two bytes of BOM, two per character and four for CR LF: "a^" takes 2 + 4 + 4 = 10, the last
    // case 2 + 4 + 4 + 4 = 14. The lengths are given because the data holds zero bytes, at which a
    // plain C string would end. The literal is split after \xFE since the letter a would otherwise
    // count as another hex digit.
    const struct {
        const char* name;
        QStringList lines;
        QByteArray bytes;
    } cases[] = {
        {"empty store gives an empty file", {}, QByteArray()},
        {"one ASCII line", {QStringLiteral("a^")}, QByteArray("\xFF\xFE" "a\0^\0\r\0\n\0", 10)},
        {"umlaut, euro and an empty line",
         {QStringLiteral(u"\u00e4\u20ac"), QString()},
         QByteArray("\xFF\xFE\xE4\0\xAC\x20\r\0\n\0\r\0\n\0", 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own store and list, so lines and numbers do not add up across cases.
        RivoAustausch s{zarp::platform::Prompter::installed()};
        QList<int16_t> k;
        s.setEvents({{}, {}, [&](int16_t n) { k << n; }, {}, {}, {}});
        for (const QString& l : c.lines)
            s.AddData(l);
        // The distance from the start of the table is the row number, giving 0.hxp, 1.hxp and
        // 2.hxp. This needs c to be a reference into the table.
        const QString target = path(QStringLiteral("%1.hxp").arg(&c - cases));
        ASSERT_TRUE(s.save(target, QFileInfo(target).fileName()));
        EXPECT_EQ(bytesOf(target), c.bytes);
        EXPECT_EQ(s.byteCount(), c.bytes.size());
        EXPECT_EQ(k, QList<int16_t>{1});
    }
}

TEST_F(RivoAustauschTest, ReadSendsTheLinesOfASavedAndOfAnAnsiFileInOrder)
{
    const QStringList lines{QStringLiteral("Kopf^1^"), QString(), QStringLiteral(u"M\u00fcller^\u0160^"),
                            QString(100, QLatin1Char('x'))};
    for (const QString& l : lines)
        store.AddData(l);
    const QString saved = path(QStringLiteral("saved.hxp"));
    ASSERT_TRUE(store.save(saved, QStringLiteral("saved.hxp")));
    // The save has already reported a 1; without clearing, the check below would see two.
    kommands.clear();

    ASSERT_TRUE(store.readTransferFile(saved));
    EXPECT_EQ(sent, lines);
    EXPECT_EQ(kommands, QList<int16_t>{1});

    // An ANSI file in the configured code page: 0x8A is S with caron in
    // Windows-1250, LF and CR LF both end a line.
    TextFile::setAnsiCodePage(QStringLiteral("Windows-1250"));
    const QString ansi = path(QStringLiteral("ansi.hxp"));
    // The empty second line must arrive as an empty string, and "last" must arrive although no
    // line end follows it.
    writeBytes(ansi, QByteArray("Kopf^1^\r\n\r\nM\xFC" "ller^\x8A^\nlast"));
    sent.clear();
    kommands.clear();
    const bool read = store.readTransferFile(ansi);
    // The code page is a static setting, so it is put back before the ASSERT, which would leave
    // the test at once on a failed read.
    TextFile::setAnsiCodePage(QString());
    ASSERT_TRUE(read);
    EXPECT_EQ(sent, (QStringList{QStringLiteral("Kopf^1^"), QString(), QStringLiteral(u"M\u00fcller^\u0160^"),
                                 QStringLiteral("last")}));
    EXPECT_EQ(kommands, QList<int16_t>{1});
}

TEST_F(RivoAustauschTest, SecondReadOfAPathIsRefusedButAnotherSpellingIsRead)
{
    const QString file = path(QStringLiteral("once.hxp"));
    writeBytes(file, "a\r\n");
    TestPrompter prompter;
    PrompterScope scope(prompter);
    ASSERT_TRUE(store.readTransferFile(file));
    prompter.answerMessage(Prompter::Ok, ResText(1026));
    EXPECT_FALSE(store.readTransferFile(file));
    // Same file, but the path text differs by "./", so it does not match the remembered path and
    // the line is sent a second time.
    EXPECT_TRUE(store.readTransferFile(QDir(dir.path()).filePath(QStringLiteral("./once.hxp"))));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
    EXPECT_EQ(kommands, (QList<int16_t>{1, 1}));
}

TEST_F(RivoAustauschTest, TheExtensionMustStandInTheNameInItsExactCase)
{
    const struct {
        const char* name;
        QString file;
        bool accepted;
    } cases[] = {
        {"capitals are refused", QStringLiteral("daten.HXP"), false},
        {"no extension is refused", QStringLiteral("daten"), false},
        {"in the middle is accepted", QStringLiteral("x.hxp.txt"), true},
        {"at the end is accepted", QStringLiteral("daten.hxp"), true},
    };
    // The check looks for ".hxp" anywhere in the name with its case respected, so x.hxp.txt passes
    // and daten.HXP does not. Save and read apply the same rule and show the same message.
    store.AddData(QStringLiteral("z"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompter;
        PrompterScope scope(prompter);
        const QString target = path(QStringLiteral("ext/") + c.file);
        QDir().mkpath(path(QStringLiteral("ext")));
        // Removes any earlier file so that the existence check below speaks for this save alone.
        QFile::remove(target);
        if (!c.accepted)
            prompter.answerMessage(Prompter::Ok, textWith(1328, QStringLiteral(".hxp")));
        EXPECT_EQ(store.save(target, c.file), c.accepted);
        EXPECT_EQ(QFileInfo::exists(target), c.accepted);
        if (!c.accepted) {
            // The refused save left no file. One is written by hand so that the read is refused
            // for its name and not because the file is missing.
            writeBytes(target, "z\r\n");
            prompter.answerMessage(Prompter::Ok, textWith(1328, QStringLiteral(".hxp")));
        }
        sent.clear();
        EXPECT_EQ(store.readTransferFile(target), c.accepted);
        EXPECT_EQ(sent, c.accepted ? QStringList{QStringLiteral("z")} : QStringList{});
    }
}

TEST_F(RivoAustauschTest, SpaceFigureCountsTheBytesWritten)
{
    // The figure is the file size in units of 1024 bytes, rounded up, after a leading blank. 1000
    // lines of 100 characters take 1000 * (200 + 4) + 2 = 204002 bytes, which is 199.2 units and
    // so 200. A single empty line takes 6 bytes and already counts as 1.
    const struct {
        const char* name;
        int lines;
        int length;
        const char* figure;
    } cases[] = {
        {"empty store", 0, 0, " 0"},
        {"one line of one character", 1, 1, " 1"},
        {"1000 lines of 100 characters", 1000, 100, " 200"},
        {"one empty line", 1, 0, " 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RivoAustausch s{zarp::platform::Prompter::installed()};
        for (int i = 0; i < c.lines; ++i)
            s.AddData(QString(c.length, QLatin1Char('x')));
        EXPECT_EQ(s.platz(), QLatin1String(c.figure));
        EXPECT_EQ(s.lineCount(), c.lines);
    }
    RivoAustausch big{zarp::platform::Prompter::installed()};
    for (int i = 0; i < 1000; ++i)
        big.AddData(QString(100, QLatin1Char('x')));
    ASSERT_TRUE(big.save(path(QStringLiteral("big.hxp")), QStringLiteral("big.hxp")));
    // Ties the figure to the real file: the same 204002 bytes stand on disk.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("big.hxp"))).size(), 204002);
}

TEST_F(RivoAustauschTest, NameProposalTakesTheFirstFreeNumber)
{
    // Day and month differ, so the two forms show their order: form 1 writes month-day-year, form
    // 2 puts the number directly before day, month and two-digit year, as in 1 and 120503.
    const QDate date(2003, 5, 12);
    EXPECT_EQ(RivoAustausch::proposeName(1, dir.path(), date, QStringLiteral(".hxp")),
              QStringLiteral("Exp_1_05-12-2003.hxp"));
    EXPECT_EQ(RivoAustausch::proposeName(2, dir.path(), date, QStringLiteral(".hxp")), QStringLiteral("1120503.hxp"));
    // Empty files are enough to make a number count as taken; both forms then move on to 2.
    writeBytes(path(QStringLiteral("Exp_1_05-12-2003.hxp")), "");
    writeBytes(path(QStringLiteral("1120503.hxp")), "");
    EXPECT_EQ(RivoAustausch::proposeName(1, dir.path(), date, QStringLiteral(".hxp")),
              QStringLiteral("Exp_2_05-12-2003.hxp"));
    EXPECT_EQ(RivoAustausch::proposeName(2, dir.path(), date, QStringLiteral(".hxp")), QStringLiteral("2120503.hxp"));
}

TEST_F(RivoAustauschTest, ExistingTargetIsReplacedWithoutAQuestionAndKeptWhenTheWriteFails)
{
    store.AddData(QStringLiteral("neu"));
    const QString target = path(QStringLiteral("t.hxp"));
    writeBytes(target, QByteArray("alt\r\n"));
    TestPrompter prompter;
    PrompterScope scope(prompter);

    // No answer has been scripted at this point, because replacing the file must not ask anything.
    EXPECT_TRUE(store.save(target, QStringLiteral("t.hxp")));
    EXPECT_EQ(bytesOf(target), QByteArray("\xFF\xFEn\0e\0u\0\r\0\n\0", 12));
    EXPECT_EQ(kommands, QList<int16_t>{1});

    // A target that cannot be replaced (a folder of that name, which not
    // even root can rename a file over) stays as it was.
    const QString folder = path(QStringLiteral("d.hxp"));
    // The folder is given content so that it cannot be replaced by a rename.
    QDir().mkpath(folder + QStringLiteral("/inside"));
    prompter.answerMessage(Prompter::Ok, ResText(1025));
    EXPECT_FALSE(store.save(folder, QStringLiteral("d.hxp")));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    // Still the single 1 of the first save: a failed save reports nothing.
    EXPECT_EQ(kommands, QList<int16_t>{1});
    // The temporary file of the failed save must be gone. Hidden entries are listed too, so that a
    // leftover with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("zarp-tmp")), QStringList{});
}

TEST_F(RivoAustauschTest, MissingFileGivesAReadErrorAndIsNotRemembered)
{
    TestPrompter prompter;
    PrompterScope scope(prompter);
    const QString file = path(QStringLiteral("later.hxp"));
    prompter.answerMessage(Prompter::Ok, ResText(1027));
    EXPECT_FALSE(store.readTransferFile(file));
    EXPECT_TRUE(kommands.isEmpty());
    // The path now exists. Had the failed attempt been remembered, this read would be refused as
    // already transferred.
    writeBytes(file, "x\r\n");
    EXPECT_TRUE(store.readTransferFile(file));
    EXPECT_EQ(sent, QStringList{QStringLiteral("x")});
}

TEST_F(RivoAustauschTest, RemembersAnyNumberOfReadPaths)
{
    QDir().mkpath(path(QStringLiteral("many")));
    for (int i = 0; i < 1005; ++i) {
        const QString file = path(QStringLiteral("many/%1.hxp").arg(i));
        writeBytes(file, QByteArray::number(i) + "\r\n");
        // Every file has its own path and one line, so each read adds exactly one entry to both
        // lists; the index is printed to name the file that fails.
        ASSERT_TRUE(store.readTransferFile(file)) << i;
    }
    EXPECT_EQ(kommands.size(), 1005);
    EXPECT_EQ(sent.size(), 1005);
    EXPECT_TRUE(store.wasTransferred(path(QStringLiteral("many/1004.hxp"))));
}
