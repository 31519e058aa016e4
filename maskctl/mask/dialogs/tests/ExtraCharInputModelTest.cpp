/*
 * Tests the logic behind the special-character dialog without any window. load() builds the list
 * of signs from the mode and the language, and an EditBox stands for the text, selection and
 * length limit of the input field. Insertions change that EditBox in place and return whether they
 * happened. Text blocks go through real files in the test's temporary folder, and questions to the
 * user are answered by a TestPrompter. The model's own text changes when ok() is called with the
 * edited box.
 */
#include "maskctl/mask/dialogs/ExtraCharInputModel.h"
#include "maskctl/mask/dialogs/tests/DialogTestEnv.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QFile>

using namespace zarp::mask;
using zarp::mask::dialogtest::DialogTest;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

struct ExtraCharInputTest : DialogTest {
    // Mode and length limit are set before load(), because load() builds the entries for the mode
    // it finds. The default limit of 0 means no limit.
    ExtraCharInputModel loaded(bool formLage, int16_t maxLength = 0)
    {
        ExtraCharInputModel m;
        m.m_bFormLage = formLage;
        m.m_nMaxLength = maxLength;
        m.load();
        return m;
    }
    // A selStart equal to the text's length puts the caret at the end, and a selLength of 0 means
    // that nothing is selected.
    static EditBox box(const QString& text, int selStart, int selLength, int maxLength)
    {
        EditBox b;
        b.text = text;
        b.selStart = selStart;
        b.selLength = selLength;
        b.maxLength = maxLength;
        return b;
    }
    static Prompter::FileResult chosen(const QString& path) { return {{path}, 1}; }
};

}  // namespace

TEST_F(ExtraCharInputTest, OrdinaryListOffersSixteenSignsAndMarkers)
{
    const ExtraCharInputModel m = loaded(false);
    EXPECT_TRUE(m.toleranceButtonVisible());
    ASSERT_EQ(m.entries().size(), 16u);
    // Shown as the Symbol font draws the codes; inserted as characters or markers.
    const QString shown[] = {QStringLiteral("μ"), QStringLiteral("∅"), QStringLiteral("±"), QStringLiteral("°"),
                             QStringLiteral("≤"), QStringLiteral("≥"), QStringLiteral("≈"), QStringLiteral("≠"),
                             QStringLiteral("∞"), QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("ω"),
                             QStringLiteral("Ω"), QStringLiteral("δ"), QStringLiteral("Δ"), QStringLiteral("√")};
    const QString inserted[] = {QStringLiteral("µ"), QStringLiteral("ø"), QStringLiteral("±"), QStringLiteral("°"),
                                QStringLiteral("~Less_Equal~"), QStringLiteral("~Greater_Equal~"), QStringLiteral("~Approx.~"),
                                QStringLiteral("~Unequal~"), QStringLiteral("~Infinite~"), QStringLiteral("~Alpha~"),
                                QStringLiteral("~Beta~"), QStringLiteral("~Minuscule_Omega~"), QStringLiteral("~Capital_Omega~"),
                                QStringLiteral("~Minuscule_Delta~"), QStringLiteral("~Capital_Delta~"), QStringLiteral("~Root~")};
    // The trace names the row on failure, since the message from the comparison alone would not
    // show which of the 16 entries is wrong.
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.entries()[i].shown, shown[i]);
        EXPECT_EQ(m.entries()[i].inserted, inserted[i]);
    }
    // The micro sign, not the Greek letter, and the code page's o with stroke.
    EXPECT_EQ(m.entries()[0].inserted.at(0).unicode(), 0x00B5);
    // Several characters look alike here: the list shows the empty-set sign but inserts U+00F8, so
    // the codes are checked as numbers.
    EXPECT_EQ(m.entries()[1].inserted.at(0).unicode(), 0x00F8);
}

TEST_F(ExtraCharInputTest, MarkersCarryTheNamesOfTheCurrentLanguage)
{
    // The language has to be set before load(), which puts the translated names into the markers.
    // The same row thus inserts "~Less_Equal~" in English and "~Kleiner_Gleich~" in German.
    zarp::mask::g_nSprache() = 1031;
    const ExtraCharInputModel m = loaded(false);
    EXPECT_EQ(m.entries()[4].inserted, QStringLiteral("~Kleiner_Gleich~"));
    EXPECT_EQ(m.entries()[15].inserted, QStringLiteral("~Wurzel~"));
}

TEST_F(ExtraCharInputTest, SymbolFontListOffersTwentyNineCodes)
{
    const ExtraCharInputModel m = loaded(true);
    EXPECT_FALSE(m.toleranceButtonVisible());
    // Code 128, the 27 codes from 130 to 156 and code 158 make 29 entries. Because 129 is left
    // out, a code from 130 to 156 stands at index code minus 129, for example 134 at 5 and 152 at
    // 23.
    ASSERT_EQ(m.entries().size(), 29u);
    // 128, 130..: 129 and 157 give no entry; the named signs stand at 134, 141, 145, 152.
    EXPECT_EQ(m.entries()[0].inserted, QStringLiteral("€"));
    EXPECT_EQ(m.entries()[1].shown, QStringLiteral("⏤"));  // 130 straightness
    // The box shows the symbol, but what goes into the text is the character that Windows-1252
    // assigns to code 130, U+201A.
    EXPECT_EQ(m.entries()[1].inserted, QString(QChar(0x201A)));
    EXPECT_EQ(m.entries()[5].shown, QStringLiteral("µ Mu"));  // 134
    EXPECT_EQ(m.entries()[5].inserted, QStringLiteral("µ"));
    EXPECT_EQ(m.entries()[12].shown, QStringLiteral("ø Average"));  // 141
    EXPECT_EQ(m.entries()[16].shown, QStringLiteral("± Plus/Minus"));  // 145
    EXPECT_EQ(m.entries()[23].shown, QStringLiteral("° Degree"));  // 152
    EXPECT_EQ(m.entries()[28].inserted, QStringLiteral("ž"));  // 158
}

TEST_F(ExtraCharInputTest, ListInsertsOnlyWhileTheBoxHasRoom)
{
    // The limit that counts is the one in each EditBox. An entry goes in whole or not at all, and
    // selected characters count as free room because they are replaced. In the full box with one
    // character selected, 10 - 1 + 1 is 10 and fits. The marker behind "0123456" would need 7 + 12
    // = 19 characters and is refused instead of being cut.
    const ExtraCharInputModel m = loaded(false, 10);
    struct Case {
        const char* name;
        EditBox before;
        int row;
        bool inserted;
        QString after;
    } cases[] = {
        {"at the caret", box(QStringLiteral("ab"), 1, 0, 10), 2, true, QStringLiteral("a±b")},
        {"replaces the selection", box(QStringLiteral("abcd"), 1, 2, 10), 3, true, QStringLiteral("a°d")},
        {"full box", box(QStringLiteral("0123456789"), 10, 0, 10), 0, false, QStringLiteral("0123456789")},
        {"full box with a selection", box(QStringLiteral("0123456789"), 0, 1, 10), 0, true, QStringLiteral("µ123456789")},
        {"marker longer than the room", box(QStringLiteral("0123456"), 7, 0, 10), 4, false, QStringLiteral("0123456")},
        {"no limit", box(QString(300, u'x'), 0, 0, 0), 4, true, QStringLiteral("~Less_Equal~") + QString(300, u'x')},
    };
    // The loop variable is a non-const reference because insertEntry() edits the box of the case
    // in place; a refused entry must leave its text unchanged.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.insertEntry(c.row, c.before), c.inserted);
        EXPECT_EQ(c.before.text, c.after);
    }
    EditBox b = box(QStringLiteral("x"), 1, 0, 0);
    ASSERT_TRUE(m.insertEntry(5, b));
    // The caret ends up behind the inserted marker, at 1 + 15 = 16, so that further typing
    // continues after it.
    EXPECT_EQ(b.selStart, 1 + QStringLiteral("~Greater_Equal~").size());
}

TEST_F(ExtraCharInputTest, ToleranceCalloutSkipsTheRoomCheckButIsNeverCut)
{
    EditBox full = box(QStringLiteral("12345"), 5, 0, 5);
    // The callout would not fit into the 5 characters, and half a marker could not be read back,
    // so the text stays untouched and the result is false.
    EXPECT_FALSE(ExtraCharInputModel::insertCallout(QStringLiteral("~Position~"), full));
    EXPECT_EQ(full.text, QStringLiteral("12345"));
    EditBox roomy = box(QStringLiteral("Ø5"), 0, 0, 0);
    EXPECT_TRUE(ExtraCharInputModel::insertCallout(QStringLiteral("~Position~~MKreis~"), roomy));
    EXPECT_EQ(roomy.text, QStringLiteral("~Position~~MKreis~Ø5"));
    // An empty callout is what the tolerance picker leaves after a cancel. It must not count as an
    // insertion.
    EXPECT_FALSE(ExtraCharInputModel::insertCallout(QString(), roomy));
}

TEST_F(ExtraCharInputTest, TextBlockFilesRoundTrip)
{
    const QString file = path(QStringLiteral("block.ttb"));
    // The third text ends in a line break of its own. Writing adds one more and reading takes
    // exactly one away, so the text's own break survives the round trip.
    const QString texts[] = {QStringLiteral("Prüfmaß ~Less_Equal~ 5^µ"), QStringLiteral("zwei\r\nZeilen"), QStringLiteral("Ende\r\n")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(ExtraCharInputModel::writeTextBlock(file, text));
        const QByteArray bytes = bytesOf(file);
        // The file is UTF-16 in little-endian order: it starts with the byte order mark FF FE, and
        // each character of the closing line break takes two bytes.
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
        // The length is given explicitly because the bytes contain zeros, at which a plain C
        // string would end.
        EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
        EditBox empty;
        ASSERT_TRUE(ExtraCharInputModel::readTextBlock(file, empty));
        EXPECT_EQ(empty.text, text);
    }
}

TEST_F(ExtraCharInputTest, TextBlocksAreAppendedBehindTheText)
{
    const QString ansi = path(QStringLiteral("ansi.ttb"));
    // Without a byte order mark the bytes are read in the ANSI code page, which the base fixture
    // sets to Windows-1252; there 0xDF is "ß". The last line break is dropped when reading.
    writeBytes(ansi, QByteArray("Ma\xDF 1\r\nMa\xDF 2\r\n"));
    EditBox empty;
    ASSERT_TRUE(ExtraCharInputModel::readTextBlock(ansi, empty));
    EXPECT_EQ(empty.text, QStringLiteral("Maß 1\r\nMaß 2"));
    // The caret stands at 0, yet the block goes behind the existing text, separated by a line
    // break. An empty box gets no such break in front.
    EditBox filled = box(QStringLiteral("alt"), 0, 0, 5);
    ASSERT_TRUE(ExtraCharInputModel::readTextBlock(ansi, filled));
    EXPECT_EQ(filled.text, QStringLiteral("alt\r\nMaß 1\r\nMaß 2"));  // no length limit for blocks
    EditBox missing;
    EXPECT_FALSE(ExtraCharInputModel::readTextBlock(path(QStringLiteral("none.ttb")), missing));
}

TEST_F(ExtraCharInputTest, ButtonsAskThroughThePrompter)
{
    ExtraCharInputModel m = loaded(false);
    TestPrompter prompter;
    zarp::platform::PrompterScope scope(prompter);
    EditBox b = box(QStringLiteral("Text"), 4, 0, 0);

    // Save as: start folder and filter, then the file.
    const QString file = path(QStringLiteral("neu"));
    prompter.answerFileDialog(chosen(file));
    m.saveTextBlock(b, prompter);
    EXPECT_TRUE(prompter.lastFileRequest().save);
    EXPECT_TRUE(prompter.lastFileRequest().overwritePrompt);
    EXPECT_TRUE(prompter.lastFileRequest().defaultSuffix.isEmpty());
    // The start folder lies below the installation path, which the base fixture writes to the
    // registry as the test's temporary folder.
    EXPECT_EQ(prompter.lastFileRequest().folder, QDir(dir.path()).filePath(QStringLiteral("tmp/text")));
    EXPECT_EQ(prompter.lastFileRequest().filters, QStringList{QStringLiteral("Tessaro Text blocks (*.ttb)")});
    EXPECT_TRUE(QFile::exists(file));  // used as typed, no extension added

    // Insert: cancelled changes nothing; a missing file says so and keeps the text.
    prompter.answerFileDialog(std::nullopt);
    m.insertTextBlock(b, prompter);
    EXPECT_EQ(b.text, QStringLiteral("Text"));
    prompter.answerFileDialog(chosen(path(QStringLiteral("fehlt.ttb")))).answerMessage(Prompter::Ok, QStringLiteral("Cannot import text block"));
    m.insertTextBlock(b, prompter);
    EXPECT_EQ(b.text, QStringLiteral("Text"));
    // The file now holds "Text" from the save above, so the box ends up with its old content, a
    // line break and the same word again.
    prompter.answerFileDialog(chosen(file));
    m.insertTextBlock(b, prompter);
    EXPECT_EQ(b.text, QStringLiteral("Text\r\nText"));
    EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Insert text block"));

    // Delete asks first.
    prompter.answerMessage(Prompter::No, QStringLiteral("Delete text block"));
    // Answering No keeps the text, Yes empties the box. Neither touches the model's result:
    // m_bWasCancel stays true, as load() set it, until ok() is called.
    m.deleteText(b, prompter);
    EXPECT_FALSE(b.text.isEmpty());
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Delete text block"));
    m.deleteText(b, prompter);
    EXPECT_TRUE(b.text.isEmpty());
    EXPECT_TRUE(m.m_bWasCancel);
}

TEST_F(ExtraCharInputTest, OkTakesTheTextCancelLeavesIt)
{
    ExtraCharInputModel m;
    m.m_strText = QStringLiteral("alt");
    // Set to false on purpose to show that load() resets it. A dialog left in any way but OK thus
    // counts as cancelled.
    m.m_bWasCancel = false;
    m.load();
    EXPECT_TRUE(m.m_bWasCancel);
    EXPECT_EQ(m.initialBox().text, QStringLiteral("alt"));
    // ok() stores the text as it is, including "^". That character is kept out by refusesKey()
    // while typing and is not filtered here, whereas "~" may be typed because it encloses the
    // markers.
    m.ok(box(QStringLiteral("neu^"), 0, 0, 0));
    EXPECT_FALSE(m.m_bWasCancel);
    EXPECT_EQ(m.m_strText, QStringLiteral("neu^"));
    EXPECT_TRUE(ExtraCharInputModel::refusesKey(u'^'));
    EXPECT_FALSE(ExtraCharInputModel::refusesKey(u'~'));
}
